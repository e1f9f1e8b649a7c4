#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ToviPlugin {

/// One text of a localization file: its key and its text in the file's language.
struct LocalizationItem {
    std::string key;
    std::string value;
};

/// A localization file as read: a UTF-8 JSON object whose member "items" is an array of
/// objects with the string members "key" and "value". Other members are ignored.
struct LocalizationData {
    std::vector<LocalizationItem> items;

    /// Reads `text`; none, with `error` naming `file`, the JSON path and what is wrong
    /// ("Localization/de.json /items/2/value: expected a string"), when it is not such a
    /// file. A key given twice is refused too: which of the two texts would be shown would
    /// otherwise depend on the order of the lines.
    static std::optional<LocalizationData> Parse(const std::string& text, const std::string& file,
                                                 std::string& error);
};

}  // namespace ToviPlugin
