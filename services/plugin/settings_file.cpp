/*
 * Turns a JSON document into a map of string settings, from which callers pick values by name.
 * Read gives no object when the document is missing, malformed or not a JSON object, but tolerates
 * single bad entries. Get and WarnUnknown then work on the entries that were kept.
 */
#include "services/plugin/settings_file.h"

#include <nlohmann/json.hpp>

#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"

namespace ToviPlugin {

std::optional<SettingsFile> SettingsFile::Read(engine::Resources& resources, engine::Log& log,
                                               std::string_view resourcePath) {
    std::string label(resourcePath);
    std::optional<std::string> text = resources.ReadText(resourcePath, engine::ResourceKind::Document);
    if (!text) {
        log.Error("Settings file " + label + " not found");
        return std::nullopt;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text it read last, which may be a secret.
        log.Error("Settings file " + label + " is not JSON (byte " + std::to_string(e.byte) + ")");
        return std::nullopt;
    }
    if (!document.is_object()) {
        log.Error("Settings file " + label + " must hold one JSON object");
        return std::nullopt;
    }
    SettingsFile file;
    file.path = label;
    for (auto& [name, value] : document.items()) {
        // One bad entry does not reject the file: it is logged and left out, and the rest still
        // load. Get then answers none for it, just as for an absent name.
        if (!value.is_string()) {
            log.Error("Settings file " + label + " /" + name + ": must be a string");
            continue;
        }
        file.values.emplace(name, value.get<std::string>());
    }
    return file;
}

std::optional<std::string> SettingsFile::Get(std::string_view name) const {
    // The map's transparent comparator lets find take the string_view without building a
    // std::string.
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

// Entries that were not strings are absent from `values`, so they get no second message here.
void SettingsFile::WarnUnknown(std::initializer_list<std::string_view> known, engine::Log& log) const {
    for (auto& [name, value] : values) {
        bool isKnown = false;
        for (std::string_view k : known) isKnown = isKnown || k == name;
        if (!isKnown) log.Warning("Settings file " + path + " /" + name + ": unknown setting");
    }
}

}  // namespace ToviPlugin
