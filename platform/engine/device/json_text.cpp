#include "platform/engine/device/json_text.h"

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Follows the open containers through the parser's SAX events and stops at the first key
// its object has already seen. (The parser's callback could find them too, but it walks
// the enclosing container at the end of every object: quadratic in siblings.)
class RepeatedKeyFinder {
public:
    std::optional<std::string> repeated;

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t) { return Value(); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Value(); }
    bool string(Json::string_t&) { return Value(); }
    bool binary(Json::binary_t&) { return Value(); }
    bool start_object(size_t) { return Start(false); }
    bool start_array(size_t) { return Start(true); }
    bool end_object() { return End(); }
    bool end_array() { return End(); }
    bool key(Json::string_t& name) {
        Open& top = open_.back();
        top.key = name;
        if (top.keys.insert(name).second) return true;
        std::string path;
        for (size_t i = 0; i + 1 < open_.size(); ++i)
            path = open_[i].isArray ? JsonPointer(path, open_[i].index) : JsonPointer(path, open_[i].key);
        repeated = JsonPointer(path, name);
        return false;  // the first one is reported; no need to read on
    }
    bool parse_error(size_t, const std::string&, const Json::exception&) { return false; }

private:
    struct Open {
        bool isArray = false;
        // An array's index is that of its current element: none yet.
        size_t index = static_cast<size_t>(-1);
        std::string key;
        std::set<std::string, std::less<>> keys;
    };

    bool Value() {
        if (!open_.empty() && open_.back().isArray) ++open_.back().index;
        return true;
    }
    bool Start(bool isArray) {
        Value();
        open_.push_back(Open{isArray, static_cast<size_t>(-1), {}, {}});
        return true;
    }
    bool End() {
        if (!open_.empty()) open_.pop_back();
        return true;
    }

    std::vector<Open> open_;
};

}  // namespace

std::string JsonPointer(const std::string& base, std::string_view key) {
    std::string out = base;
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonPointer(const std::string& base, size_t index) { return base + "/" + std::to_string(index); }

std::optional<std::string> FindRepeatedKey(std::string_view text) {
    RepeatedKeyFinder finder;
    Json::sax_parse(text, &finder, Json::input_format_t::json, true, false);
    return finder.repeated;
}

}  // namespace engine
