/*
 * Compares the localization tables of the supported languages, read from the content folder
 * through the game's own parser. English is the reference: the others must have the same keys,
 * with non-empty texts that keep their number places.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "services/localization/localization_data.h"
#include "services/localization/localization_manager.h"

namespace {

using ToviPlugin::LocalizationData;
using ToviPlugin::LocalizationManager;

std::map<std::string, std::string> ReadLanguage(const std::string& language) {
    const std::filesystem::path file = std::filesystem::path(MPS_CONTENT_DIR) / "Localization" / (language + ".json");
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<LocalizationData> data = LocalizationData::Parse(text.str(), file.string(), error);
    // A fatal ASSERT cannot be used in a function that returns a value. A file that fails to parse
    // yields an empty table, which the size comparison then reports for its language.
    EXPECT_TRUE(data.has_value()) << error;
    std::map<std::string, std::string> table;
    if (data)
        for (const auto& item : data->items) table[item.key] = item.value;
    return table;
}

TEST(LocalizationFiles, EveryLanguageHasEveryKeyOfEveryOtherWithAText) {
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const std::string& language : LocalizationManager::Languages()) tables[language] = ReadLanguage(language);
    const auto& english = tables.at("en");
    ASSERT_FALSE(english.empty());
    for (const auto& [language, table] : tables) {
        SCOPED_TRACE(language);
        EXPECT_EQ(table.size(), english.size());
        for (const auto& [key, text] : english) {
            auto it = table.find(key);
            ASSERT_NE(it, table.end()) << key << " is missing";
            EXPECT_FALSE(it->second.empty()) << key;
            // A question keeps both places for its numbers.
            if (text.find("{0}") != std::string::npos) {
                // Where the English text has {0}, the translation must hold both {0} and {1}, in
                // whatever order its grammar needs.
                EXPECT_NE(it->second.find("{0}"), std::string::npos) << key;
                EXPECT_NE(it->second.find("{1}"), std::string::npos) << key;
            }
        }
        // The reverse pass names a surplus key, which the size comparison can only count.
        for (const auto& entry : table) EXPECT_TRUE(english.count(entry.first)) << entry.first << " only here";
    }
    EXPECT_EQ(english.at("exit.message"), "Do you want to exit?");
}

}  // namespace
