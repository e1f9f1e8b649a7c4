#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {
class Log;
class Resources;
}  // namespace engine

namespace ToviPlugin {

/// A key-to-text table in the player's language, loaded from a localization file of the
/// content ("Localization/de", a LocalizationData document). The plugin manager owns one
/// for the run; the game loads the device's language with LoadLanguage and looks texts up
/// with GetLocalizedValue.
///
/// Under the table sits the English one, loaded with every language: a key that a
/// translation lacks reads in English, never as an empty label.
class LocalizationManager {
public:
    /// What a key that no table has reads as.
    static constexpr const char* NOT_FOUND = "Localized text not found";
    static constexpr const char* FALLBACK_LANGUAGE = "en";
    /// Where the files are: FOLDER + "/" + language code.
    static constexpr const char* FOLDER = "Localization";
    /// The languages a file is shipped for, English first.
    static const std::vector<std::string>& Languages();

    LocalizationManager() = default;
    ~LocalizationManager();
    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    /// Reads the localization file at resource path `fileName` ("Localization/fr") into a
    /// new table, logging "path = " and the file, then "Data loaded, dictionary contains:
    /// N entries". A file that is missing or broken is refused with an Error line naming
    /// the file and the place; the table loaded before stays as it was. True when loaded.
    bool LoadLocalizedText(engine::Resources& resources, engine::Log& log, const std::string& fileName);
    /// Loads English as the fallback and then `language` over it; a language without a
    /// file (or whose file is refused) leaves English in charge. The code in use is Language().
    bool LoadLanguage(engine::Resources& resources, engine::Log& log, const std::string& language);

    /// The text for `key`: the loaded table's, else the English one's, else NOT_FOUND.
    std::string GetLocalizedValue(const std::string& key) const;
    /// Whether a file has been loaded.
    bool IsReady() const { return isReady; }
    /// The language of the loaded table ("en" until another one loads).
    const std::string& Language() const { return language; }
    size_t Count() const { return localizedText.size(); }

    /// The supported language of a locale name ("de_DE.UTF-8" → "de", "fr" → "fr"); English
    /// for a locale of any other language, for "C", "POSIX" and for nothing.
    static std::string LanguageOfLocale(const std::string& locale);
    /// The desktop's language: the locale of $LC_ALL, $LC_MESSAGES or $LANG, the first set.
    static std::string DeviceLanguage();

    /// The table the plugin uses, so that panels made from templates can find their texts;
    /// null when none is set. The manager stops being it when destroyed.
    static LocalizationManager* Active();
    void MakeActive();

private:
    std::map<std::string, std::string> localizedText;
    std::map<std::string, std::string> fallbackText;
    std::string language = FALLBACK_LANGUAGE;
    bool isReady = false;
};

}  // namespace ToviPlugin
