/*
 * Reads localization JSON into key-to-text maps and answers lookups from two layers, the chosen
 * language over English. LoadLanguage fills the English layer first and then the top one, and
 * GetLocalizedValue searches them in the same priority, top first. Each load builds a separate
 * table and moves it in only on success, so a refused file never damages what is already shown.
 * One process-wide slot names the manager that components ask for their texts.
 */
#include "services/localization/localization_manager.h"

#include <cstdlib>
#include <optional>

#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"
#include "services/localization/localization_data.h"

namespace ToviPlugin {

namespace {

// Returns the slot by reference, so the same function serves for reading and for assigning it.
LocalizationManager*& ActiveSlot() {
    static LocalizationManager* active = nullptr;
    return active;
}

std::optional<std::map<std::string, std::string>> ReadTable(engine::Resources& resources, engine::Log& log,
                                                            const std::string& fileName) {
    std::optional<std::filesystem::path> file = resources.Find(fileName, engine::ResourceKind::Document);
    const std::string shown = file ? file->string() : fileName + ".json";
    log.Debug("path = " + shown);
    std::optional<std::string> text = resources.ReadText(fileName, engine::ResourceKind::Document);
    if (!text) {
        log.Error(shown + ": no such localization file");
        return std::nullopt;
    }
    std::string error;
    std::optional<LocalizationData> data = LocalizationData::Parse(*text, shown, error);
    if (!data) {
        log.Error(error);
        return std::nullopt;
    }
    std::map<std::string, std::string> table;
    // emplace would keep the first of two equal keys, but Parse has already refused such a file,
    // so no text is dropped here.
    for (LocalizationItem& item : data->items) table.emplace(std::move(item.key), std::move(item.value));
    log.Debug("Data loaded, dictionary contains: " + std::to_string(table.size()) + " entries");
    return table;
}

}  // namespace

const std::vector<std::string>& LocalizationManager::Languages() {
    static const std::vector<std::string> LANGUAGES{"en", "de", "fr", "es"};
    return LANGUAGES;
}

LocalizationManager::~LocalizationManager() {
    // Only the manager in the slot clears it; destroying another one leaves the active table in
    // place.
    if (ActiveSlot() == this) ActiveSlot() = nullptr;
}

bool LocalizationManager::LoadLocalizedText(engine::Resources& resources, engine::Log& log,
                                            const std::string& fileName) {
    std::optional<std::map<std::string, std::string>> table = ReadTable(resources, log, fileName);
    if (!table) return false;
    localizedText = std::move(*table);
    isReady = true;
    return true;
}

bool LocalizationManager::LoadLanguage(engine::Resources& resources, engine::Log& log, const std::string& code) {
    const std::string english = std::string(FOLDER) + "/" + FALLBACK_LANGUAGE;
    std::optional<std::map<std::string, std::string>> fallback = ReadTable(resources, log, english);
    // If English cannot be read, the fallback from an earlier load stays in use.
    if (fallback) fallbackText = std::move(*fallback);
    bool known = false;
    for (const std::string& l : Languages()) known = known || l == code;
    const std::string wanted = known ? code : FALLBACK_LANGUAGE;
    // With "fr" this reads "Localization/fr"; English skips the step because its table was read
    // above.
    if (wanted != FALLBACK_LANGUAGE && LoadLocalizedText(resources, log, std::string(FOLDER) + "/" + wanted)) {
        language = wanted;
        return true;
    }
    if (!fallback) return false;
    // A copy, not a move: the fallback layer has to survive for the next language laid over it.
    localizedText = fallbackText;
    language = FALLBACK_LANGUAGE;
    isReady = true;
    // An unsupported code such as "it" became "en" and counts as success; "de" with a refused file
    // shows English but returns false.
    return wanted == FALLBACK_LANGUAGE;
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
    // An empty translation counts as missing and falls through to English.
    if (auto it = localizedText.find(key); it != localizedText.end() && !it->second.empty()) return it->second;
    if (auto it = fallbackText.find(key); it != fallbackText.end() && !it->second.empty()) return it->second;
    return NOT_FOUND;
}

std::string LocalizationManager::LanguageOfLocale(const std::string& locale) {
    // "pt_BR" is cut to "pt", which is not shipped and gives "en"; without a separator the whole
    // name is compared.
    std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const std::string& l : Languages())
        if (code == l) return l;
    return FALLBACK_LANGUAGE;
}

std::string LocalizationManager::DeviceLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return LanguageOfLocale(value);
    return FALLBACK_LANGUAGE;
}

LocalizationManager* LocalizationManager::Active() { return ActiveSlot(); }

void LocalizationManager::MakeActive() { ActiveSlot() = this; }

}  // namespace ToviPlugin
