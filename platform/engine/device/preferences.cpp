/*
 * Holds typed settings in a map in memory and moves them to and from one JSON file. Load parses
 * and checks the text into a separate map and takes that over only when the whole document is
 * right. Getters, setters and deletes touch memory alone, and nothing reaches the disk until Save
 * hands the full text to ReplaceFile. The flag fileProtected ties the two ends together: Load
 * raises it when a file is there but could be neither read nor moved away, and Save then refuses
 * to write.
 */
#include "platform/engine/device/preferences.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/device/atomic_file.h"
#include "platform/engine/device/json_text.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// ReadDocument accepts exactly this number, so raising it makes Load set existing files aside
// unless the reader learns the old form too.
constexpr int FILE_VERSION = 1;
// JSON has no numbers for these values, so FloatToJson writes them as strings and ReadValue turns
// the same strings back.
constexpr const char* NAN_TEXT = "NaN";
constexpr const char* INFINITY_TEXT = "Infinity";
constexpr const char* NEGATIVE_INFINITY_TEXT = "-Infinity";

// Decodes each sequence rather than just matching byte patterns, because overlong forms and
// surrogates can only be told by the resulting code point. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t code = 0;
        // The lowest code point that needs this many bytes. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        uint32_t smallest = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
            smallest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
            smallest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
            smallest = 0x10000;
        } else {
            // A continuation byte with no lead, or a lead of F8 and above.
            return false;
        }
        // The last byte needed is at i + extra. A lone C3 at the end of the text needs one more
        // byte than there is and fails here, before the loop can read past the end.
        if (i + extra >= text.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// The double nearest to the shortest decimal that reads back as `value`, so the file says
// 0.1 rather than 0.10000000149011612.
double ShortestDecimal(float value) {
    char buffer[32];
    // Nine significant digits are enough to bring back any float, and fewer often do. For 0.1f the
    // first try prints "0.1", which reads back as the same float, so the double 0.1 is returned.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        const double parsed = std::strtod(buffer, nullptr);
        if (static_cast<float>(parsed) == value) {
            return parsed;
        }
    }
    return static_cast<double>(value);
}

// The JSON writer would put null for NaN and the infinities, and ReadValue refuses null, so they
// are caught before the number is made.
Json FloatToJson(float value) {
    if (std::isnan(value)) {
        return NAN_TEXT;
    }
    if (std::isinf(value)) {
        return value > 0 ? INFINITY_TEXT : NEGATIVE_INFINITY_TEXT;
    }
    return ShortestDecimal(value);
}

// One step of a JSON pointer, escaped and cut for a message: the key comes from the file.
std::string PointerStep(std::string_view key) { return EscapeForLog(JsonPointer("", key)); }

std::string ValuePointer(const std::string& key) {
    return "/values" + PointerStep(key);
}

// Reads one entry such as {"int": 5}. The returned text is empty on success and otherwise says
// where and what is wrong; out is assigned only on success.
template <typename Value>
std::string ReadValue(const std::string& key, const Json& entry, Value& out) {
    const std::string where = ValuePointer(key);
    if (!entry.is_object() || entry.size() != 1) {
        return where + ": expected an object with exactly one of \"int\", \"float\", \"string\"";
    }
    const auto member = entry.begin();
    const std::string& type = member.key();
    const Json& v = member.value();
    if (type == "int") {
        // The parser stores non-negative integers as unsigned, and is_number_integer is true for
        // those as well, so this test must come first. Otherwise 18446744073709551615 would turn
        // into -1 as an int64_t and pass the range check.
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT32_MAX)) {
                return where + "/int: " + v.dump() + " is outside the 32-bit integer range";
            }
            out = static_cast<int32_t>(u);
            return {};
        }
        if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if (i < INT32_MIN || i > INT32_MAX) {
                return where + "/int: " + v.dump() + " is outside the 32-bit integer range";
            }
            out = static_cast<int32_t>(i);
            return {};
        }
        // A number written as 5.0 is a float to the parser and ends up here: nothing is rounded to
        // fit.
        return where + "/int: expected an integer, found " + std::string(v.type_name());
    }
    if (type == "float") {
        // Also true for integers, so {"float": 1} is accepted.
        if (v.is_number()) {
            // FLT_MAX is 2^128 - 2^104 and floats there lie 2^104 apart, so the limit below is
            // 2^128 - 2^103. The decimal text of FLT_MAX may be read as slightly more than FLT_MAX
            // and must still be accepted.
            const double d = v.get<double>();
            // Anything below FLT_MAX plus half a step rounds to a finite float.
            if (!(std::fabs(d) < static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103))) {
                return where + "/float: " + v.dump() + " is outside the float range";
            }
            out = static_cast<float>(d);
            return {};
        }
        if (v.is_string()) {
            // Matched exactly, including case, against the texts FloatToJson writes.
            const std::string& s = v.get_ref<const std::string&>();
            if (s == NAN_TEXT) {
                out = std::nanf("");
                return {};
            }
            if (s == INFINITY_TEXT) {
                out = INFINITY;
                return {};
            }
            if (s == NEGATIVE_INFINITY_TEXT) {
                out = -INFINITY;
                return {};
            }
            return where + "/float: expected a number, \"NaN\", \"Infinity\" or \"-Infinity\", found \"" +
                   EscapeForLog(s) + "\"";
        }
        return where + "/float: expected a number, found " + std::string(v.type_name());
    }
    if (type == "string") {
        if (!v.is_string()) {
            return where + "/string: expected a string, found " + std::string(v.type_name());
        }
        out = v.get<std::string>();
        return {};
    }
    return where + ": unknown value type \"" + EscapeForLog(type) +
           "\" (expected \"int\", \"float\" or \"string\")";
}

// Empty when `doc` is a whole, well-formed preference document; else where and what is wrong.
template <typename Map>
std::string ReadDocument(const Json& doc, Map& out) {
    if (!doc.is_object()) {
        return std::string("top level: expected an object, found ") + doc.type_name();
    }
    const auto version = doc.find("version");
    if (version == doc.end()) {
        return "/version: missing";
    }
    // Version 1.0 is refused too, since the parser keeps it as a float.
    if (!version->is_number_integer() || version->get<int64_t>() != FILE_VERSION) {
        return "/version: expected " + std::to_string(FILE_VERSION) + ", found " + EscapeForLog(version->dump());
    }
    const auto entries = doc.find("values");
    if (entries == doc.end()) {
        return "/values: missing";
    }
    if (!entries->is_object()) {
        return std::string("/values: expected an object, found ") + entries->type_name();
    }
    // Stops at the first bad entry but leaves the earlier ones in out, so the caller must pass a
    // map it can throw away.
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        typename Map::mapped_type value;
        std::string problem = ReadValue(it.key(), it.value(), value);
        if (!problem.empty()) {
            return problem;
        }
        out.emplace(it.key(), std::move(value));
    }
    return {};
}

std::string Quoted(const fs::path& p) {
    return QuoteForLog(p.string(), MAX_QUOTED_PATH_CHARS);
}

// Accepts a single path component only, so that the organisation and application names each add
// exactly one level below the data folder.
bool IsPlainFolderName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Without a file the settings work in memory, but Save refuses until Load has been given a path.
Preferences::Preferences(Log& log_) : log(log_) {}

// The result of Load is dropped: after a failure the object is still usable, with no values, and
// the log holds the reason.
Preferences::Preferences(Log& log_, fs::path file_) : log(log_) {
    Load(std::move(file_));
}

// True when the file was read whole or does not exist, as on a first run. On false, values is
// empty and the file has either been moved aside or is protected from Save.
bool Preferences::Load(fs::path file_) {
    file = std::move(file_);
    // Values and protection belong to the previous file. Clearing them before the first return
    // keeps old settings from being saved into the new file.
    values.clear();
    fileProtected = false;

    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Must be tested before ec, which may be set for a missing file too; the other way round a
    // first run would be treated as a failure and never be saved. An empty path also counts as not
    // found.
    if (status.type() == fs::file_type::not_found) {
        return true;
    }
    if (ec) {
        log.Warning("Preferences file " + Quoted(file) + " cannot be examined (" + ec.message() +
                    "); starting with defaults and not saving over it");
        fileProtected = true;
        return false;
    }
    // The status is that of a link's target, so a link to a regular file passes.
    if (status.type() != fs::file_type::regular) {
        log.Warning("Preferences file " + Quoted(file) +
                    " is not a regular file; starting with defaults and not saving over it");
        fileProtected = true;
        return false;
    }

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.Warning("Preferences file " + Quoted(file) + " cannot be opened (" + std::strerror(errno) +
                    "); starting with defaults and not saving over it");
        fileProtected = true;
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log.Warning("Preferences file " + Quoted(file) +
                    " could not be read to the end; starting with defaults and not saving over it");
        fileProtected = true;
        return false;
    }
    in.close();

    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        // A parse_error names the place; a number too large for a double is an
        // out_of_range error from the same parser. Both quote the input they stopped at.
        SetAside("not valid JSON: " + JsonErrorForLog(e.what()));
        return false;
    }
    // The parser keeps the last of repeated keys without a word; the scene documents'
    // reader refuses them, and a preference file is refused the same way.
    if (std::optional<std::string> repeated = FindRepeatedKey(text)) {
        SetAside(EscapeForLog(*repeated) + ": key appears more than once in the same object");
        return false;
    }

    // Filled apart from values, so a document that fails halfway leaves no partial settings.
    std::map<std::string, Value, std::less<>> read;
    const std::string problem = ReadDocument(doc, read);
    if (!problem.empty()) {
        SetAside(problem);
        return false;
    }
    values = std::move(read);
    return true;
}

// Handles a file that was read but whose content is refused. Once it is renamed the path is free,
// so fileProtected stays false and the next Save writes a new file there. If the rename fails, the
// flag keeps Save from destroying the only copy.
void Preferences::SetAside(const std::string& problem) {
    std::error_code ec;
    const std::optional<fs::path> target = MoveAside(file, ".corrupt-", ec);
    if (!target) {
        fileProtected = true;
        log.Warning("Preferences file " + Quoted(file) + " is unreadable (" + problem +
                    "); it could not be moved aside (" + ec.message() +
                    "), so it is left in place and will not be saved over; starting with defaults");
        return;
    }
    log.Warning("Preferences file " + Quoted(file) + " is unreadable (" + problem + "); moved it to " +
                Quoted(*target) + " and started with defaults");
}

// True for a value of any type, so a getter of another type can still return its default for this
// key.
bool Preferences::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

// An absent key is no error. The file keeps the entry until the next Save.
void Preferences::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it != values.end()) {
        values.erase(it);
    }
}

// Leaves the file and fileProtected as they are, so a protected file stays protected even when
// everything is deleted.
void Preferences::DeleteAll() {
    values.clear();
}

// No conversion between types: a key stored as the float 3.0 gives defaultValue here, just like an
// absent key. GetFloat and GetString follow the same rule.
int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end()) {
        return defaultValue;
    }
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end()) {
        return defaultValue;
    }
    const float* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

// Returns a copy, so the result stays valid when the key is later changed or deleted.
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end()) {
        return std::string(defaultValue);
    }
    const std::string* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : std::string(defaultValue);
}

// The JSON writer throws on text that is not UTF-8, so one bad key let in here would make every
// later Save fail as a whole.
bool Preferences::CheckKey(std::string_view key) const {
    if (!IsValidUtf8(key)) {
        log.Warning("Preferences: refused a key that is not valid UTF-8");
        return false;
    }
    return true;
}

// A refused key changes nothing. Otherwise the new value replaces the old one whatever type that
// had, so a key holds one type at a time.
void Preferences::SetInt(std::string_view key, int32_t value) {
    if (!CheckKey(key)) {
        return;
    }
    values.insert_or_assign(std::string(key), Value(value));
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!CheckKey(key)) {
        return;
    }
    values.insert_or_assign(std::string(key), Value(value));
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (!CheckKey(key)) {
        return;
    }
    // Checked for the same reason as the key. On refusal an earlier value of the key remains.
    if (!IsValidUtf8(value)) {
        log.Warning("Preferences: refused a value for key " + QuoteForLog(key) + " that is not valid UTF-8");
        return;
    }
    values.insert_or_assign(std::string(key), Value(std::string(value)));
}

// True only once the file has been replaced. On every failure the values stay in memory and a
// warning is logged.
bool Preferences::Save() {
    // Also reached when DefaultPreferencesPath found no folder and its empty path was passed to
    // Load.
    if (file.empty()) {
        log.Warning("Preferences: Save has no file to write; call Load first");
        return false;
    }
    if (fileProtected) {
        log.Warning("Preferences: not saving over " + Quoted(file) +
                    ", which could not be read and may still hold the player's data");
        return false;
    }

    std::string text;
    try {
        Json entries = Json::object();
        for (const auto& [key, value] : values) {
            if (const int32_t* i = std::get_if<int32_t>(&value)) {
                // The inner pair becomes a one-member object, so the value 5 is written as {"int":
                // 5}. The type name is what lets ReadValue tell the int 1 from the float 1.
                entries[key] = {{"int", *i}};
            } else if (const float* f = std::get_if<float>(&value)) {
                entries[key] = {{"float", FloatToJson(*f)}};
            } else {
                // Takes for granted that what is neither int nor float is a string. A further type
                // in Value needs its own branch here and in ReadValue.
                entries[key] = {{"string", std::get<std::string>(value)}};
            }
        }
        const Json doc = {{"version", FILE_VERSION}, {"values", std::move(entries)}};
        // The whole text is built in memory first, so an exception from the writer leaves the file
        // on disk untouched.
        text = doc.dump(2);
        text += '\n';
    } catch (const Json::exception& e) {
        log.Warning("Preferences: could not write " + Quoted(file) + ": " + JsonErrorForLog(e.what()));
        return false;
    }

    if (std::string problem = ReplaceFile(file, text); !problem.empty()) {
        log.Warning("Preferences: " + problem);
        return false;
    }
    return true;
}

// Gives the path of the preference file and makes its folder, but not the file. An empty path
// means there is no usable place. With HOME=/h, no XDG_DATA_HOME, org "o" and app "a", the result
// is /h/.local/share/o/a/prefs.json.
fs::path DefaultPreferencesPath(std::string_view org, std::string_view app, Log& log) {
    if (!IsPlainFolderName(org) || !IsPlainFolderName(app)) {
        log.Warning("Preferences: " + QuoteForLog(org) + " / " + QuoteForLog(app) +
                    " is not a plain pair of folder names");
        return {};
    }
    fs::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored in favour of HOME; used as it is, it would make
    // the place depend on the working directory.
    if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            log.Warning("Preferences: neither XDG_DATA_HOME nor HOME is set; there is no folder for preferences");
            return {};
        }
        base = fs::path(home) / ".local" / "share";
    }
    const fs::path folder = base / std::string(org) / std::string(app);
    std::error_code ec;
    // Folders that already exist are not an error, so this runs the same way on every start.
    fs::create_directories(folder, ec);
    if (ec) {
        log.Warning("Preferences: could not create folder " + Quoted(folder) + " (" + ec.message() + ")");
        return {};
    }
    return folder / "prefs.json";
}

}  // namespace engine
