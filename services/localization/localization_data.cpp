/*
 * Reads a JSON text into key and value items, kept in document order. The result is all or
 * nothing: the first problem ends the parse with no data and a message that names the file and the
 * place, while success leaves `error` untouched. Each check on the shape comes before the access
 * that relies on it.
 */
#include "services/localization/localization_data.h"

#include <set>

#include <nlohmann/json.hpp>

namespace ToviPlugin {

std::optional<LocalizationData> LocalizationData::Parse(const std::string& text, const std::string& file,
                                                        std::string& error) {
    nlohmann::json document;
    try {
        // Empty text is not valid JSON either, so it ends in the handler below.
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = file + " at byte " + std::to_string(e.byte) + ": not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = file + " /: expected an object with \"items\"";
        return std::nullopt;
    }
    auto items = document.find("items");
    if (items == document.end() || !items->is_array()) {
        error = file + " /items: expected an array of items";
        return std::nullopt;
    }
    LocalizationData data;
    std::set<std::string> seen;
    for (size_t i = 0; i < items->size(); ++i) {
        const nlohmann::json& item = (*items)[i];
        // Positions count from 0: a second item without a string value is reported at
        // "/items/1/value" after the file name.
        const std::string place = file + " /items/" + std::to_string(i);
        if (!item.is_object()) {
            error = place + ": expected an object with \"key\" and \"value\"";
            return std::nullopt;
        }
        for (const char* member : {"key", "value"}) {
            auto it = item.find(member);
            if (it == item.end() || !it->is_string()) {
                error = place + "/" + member + ": expected a string";
                return std::nullopt;
            }
        }
        LocalizationItem entry{item["key"].get<std::string>(), item["value"].get<std::string>()};
        // The comparison is exact, so keys that differ only in case are both kept; an empty key is
        // accepted once.
        if (!seen.insert(entry.key).second) {
            error = place + "/key: \"" + entry.key + "\" is given twice";
            return std::nullopt;
        }
        // The move comes last because the duplicate check and its message still need the key.
        data.items.push_back(std::move(entry));
    }
    return data;
}

}  // namespace ToviPlugin
