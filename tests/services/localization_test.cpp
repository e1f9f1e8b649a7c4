/*
 * Checks the loading of localization tables, the choice of a language from a device locale and the
 * spelling of numbers in words. The table tests write small JSON files into a temporary folder,
 * register it as a resource root and load them, either one file at a time with LoadLocalizedText
 * or as a language backed by English with LoadLanguage. What a failed load reports is read back
 * from a memory log sink that listens to the same log. The locale and number tests call static
 * functions and need neither folder nor log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"
#include "services/localization/localization_data.h"
#include "services/localization/localization_manager.h"
#include "services/localization/number_words.h"

namespace {

using ToviPlugin::LocalizationData;
using ToviPlugin::LocalizationManager;
using ToviPlugin::NumberWords;

/// A content folder of localization files written by the test.
class Localization : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folders. Tests
    // within one process share the path, so SetUp wipes it before use.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("mps-localization-" + std::to_string(::getpid()));
    // The sink and the resources are built from the log, so it has to be declared before them;
    // members are also destroyed in reverse, which lets the log outlive both.
    engine::Log log;
    engine::MemoryLogSink lines{log};
    engine::Resources resources{log};
    LocalizationManager texts;

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Localization");
        resources.AddRoot(folder);
        // English holds three keys and German two, one of them with an empty value. The extra
        // "comment" member in the German file has to be accepted, since that file is expected to
        // load.
        Write("en", R"({"items": [{"key": "exit.yes", "value": "Yes"}, {"key": "exit.no", "value": "No"},
                                 {"key": "only.english", "value": "English only"}]})");
        Write("de", R"({"items": [{"key": "exit.yes", "value": "Ja"}, {"key": "exit.no", "value": ""}], "comment": 1})");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& language, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is written out before
        // the next load. Opening truncates, which lets a test replace a file SetUp wrote.
        std::ofstream(folder / "Localization" / (language + ".json"), std::ios::binary) << text;
    }
};

TEST_F(Localization, AFileLoadsEveryItemAndReplacesTheTableBefore) {
    EXPECT_FALSE(texts.IsReady());
    EXPECT_EQ(texts.GetLocalizedValue("exit.yes"), LocalizationManager::NOT_FOUND) << "nothing loaded yet";
    // The path is given without an extension, though the file on disk is en.json.
    ASSERT_TRUE(texts.LoadLocalizedText(resources, log, "Localization/en"));
    EXPECT_TRUE(texts.IsReady());
    EXPECT_EQ(texts.Count(), 3u);
    EXPECT_TRUE(lines.Contains("Data loaded, dictionary contains: 3 entries"));
    EXPECT_TRUE(lines.Contains("path = "));
    EXPECT_EQ(texts.GetLocalizedValue("exit.no"), "No");
    EXPECT_EQ(texts.GetLocalizedValue("no.such.key"), "Localized text not found");

    ASSERT_TRUE(texts.LoadLocalizedText(resources, log, "Localization/de"));
    // The count falls from 3 to 2, and the 2 includes exit.no: an empty value still takes an
    // entry.
    EXPECT_EQ(texts.Count(), 2u) << "the second load starts a new table";
    EXPECT_EQ(texts.GetLocalizedValue("only.english"), "Localized text not found") << "no English loaded under it";
}

TEST_F(Localization, ALanguageFallsBackToEnglishKeyByKeyAndAsAWhole) {
    struct Case {
        const char* language;
        const char* yes;
        const char* no;
        const char* languageInUse;
    };
    const Case cases[] = {
        {"de", "Ja", "No", "de"},  // an empty translation reads in English too
        {"en", "Yes", "No", "en"},
        {"fr", "Yes", "No", "en"},  // a supported language without its file
        {"xx", "Yes", "No", "en"},  // a language the game does not speak
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A new table for each case, so that no entry left from the language before can answer a
        // lookup.
        LocalizationManager table;
        table.LoadLanguage(resources, log, c.language);
        EXPECT_TRUE(table.IsReady());
        EXPECT_EQ(table.Language(), c.languageInUse);
        // For "de" the three lookups take three routes: exit.yes is found in German, exit.no is
        // there but empty, and only.english is absent, so the last two are answered in English.
        EXPECT_EQ(table.GetLocalizedValue("exit.yes"), c.yes);
        EXPECT_EQ(table.GetLocalizedValue("exit.no"), c.no);
        EXPECT_EQ(table.GetLocalizedValue("only.english"), "English only");
    }
}

TEST_F(Localization, ABrokenFileIsRefusedNamingTheFileAndThePlaceAndKeepsTheTable) {
    struct Case {
        const char* text;
        // A fragment of the expected log line: the file name, then a slash-separated path to the
        // offending value with items counted from 0, so /items/1 is the second item. Text that
        // does not parse has no such path and is placed by byte.
        const char* place;
    };
    const Case cases[] = {
        {R"({"items": [{"key": "a", "value": "b"},)", "de.json at byte"},
        {R"([1, 2])", "de.json /: expected an object"},
        {R"({"things": []})", "de.json /items: expected an array"},
        {R"({"items": [{"key": "a", "value": "b"}, 3]})", "de.json /items/1: expected an object"},
        {R"({"items": [{"key": "a", "value": 5}]})", "de.json /items/0/value: expected a string"},
        {R"({"items": [{"value": "b"}]})", "de.json /items/0/key: expected a string"},
        {R"({"items": [{"key": "a", "value": "b"}, {"key": "a", "value": "c"}]})", "de.json /items/1/key: \"a\" is given twice"},
    };
    ASSERT_TRUE(texts.LoadLocalizedText(resources, log, "Localization/en"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("de", c.text);
        // Without this a line logged for an earlier case could satisfy the check for this one.
        lines.Clear();
        EXPECT_FALSE(texts.LoadLocalizedText(resources, log, "Localization/de"));
        EXPECT_TRUE(lines.Contains(c.place)) << "no line with: " << c.place;
        EXPECT_EQ(texts.GetLocalizedValue("exit.yes"), "Yes") << "the table loaded before stays";
    }
    lines.Clear();
    EXPECT_FALSE(texts.LoadLocalizedText(resources, log, "Localization/none"));
    EXPECT_TRUE(lines.Contains("none.json: no such localization file"));

    // A broken translation leaves English in charge, never an empty label.
    Write("de", R"({"items": )");
    LocalizationManager table;
    // False reports the broken German file even though the English table is in place and answers
    // the lookup that follows.
    EXPECT_FALSE(table.LoadLanguage(resources, log, "de"));
    EXPECT_EQ(table.GetLocalizedValue("exit.yes"), "Yes");
}

TEST(LocalizationLanguage, TheDeviceLocaleChoosesALanguageWithEnglishForAnyOther) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The language is what stands before "_" or "@", compared without regard to case, so "ES_es"
    // gives "es". "dex" shows that the whole part has to match, not just its first two letters.
    const Case cases[] = {{"de_DE.UTF-8", "de"}, {"fr_CA", "fr"}, {"es", "es"},   {"ES_es", "es"},
                          {"en_GB.UTF-8", "en"}, {"it_IT", "en"}, {"C", "en"},    {"POSIX", "en"},
                          {"", "en"},            {"de@euro", "de"}, {"dex", "en"}};
    for (const Case& c : cases) EXPECT_EQ(LocalizationManager::LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(NumberWords, EachLanguageWritesItsNumbers) {
    struct Case {
        int number;
        const char* en;
        const char* de;
        const char* fr;
        const char* es;
    };
    // The numbers sit where a language changes its pattern. French joins 21 and 71 with "et" but
    // not 81 or 91, and 80 and 200 carry a plural s that 81 and 515 drop. German puts the unit
    // before the ten from 21 on.
    const Case cases[] = {
        {0, "zero", "null", "zéro", "cero"},
        {1, "one", "eins", "un", "uno"},
        {7, "seven", "sieben", "sept", "siete"},
        {16, "sixteen", "sechzehn", "seize", "dieciséis"},
        {17, "seventeen", "siebzehn", "dix-sept", "diecisiete"},
        {21, "twenty-one", "einundzwanzig", "vingt et un", "veintiuno"},
        {22, "twenty-two", "zweiundzwanzig", "vingt-deux", "veintidós"},
        {30, "thirty", "dreißig", "trente", "treinta"},
        {38, "thirty-eight", "achtunddreißig", "trente-huit", "treinta y ocho"},
        {71, "seventy-one", "einundsiebzig", "soixante et onze", "setenta y uno"},
        {77, "seventy-seven", "siebenundsiebzig", "soixante-dix-sept", "setenta y siete"},
        {80, "eighty", "achtzig", "quatre-vingts", "ochenta"},
        {81, "eighty-one", "einundachtzig", "quatre-vingt-un", "ochenta y uno"},
        {91, "ninety-one", "einundneunzig", "quatre-vingt-onze", "noventa y uno"},
        {100, "one hundred", "einhundert", "cent", "cien"},
        {101, "one hundred and one", "einhunderteins", "cent un", "ciento uno"},
        {200, "two hundred", "zweihundert", "deux cents", "doscientos"},
        {515, "five hundred and fifteen", "fünfhundertfünfzehn", "cinq cent quinze", "quinientos quince"},
        {999, "nine hundred and ninety-nine", "neunhundertneunundneunzig", "neuf cent quatre-vingt-dix-neuf",
         "novecientos noventa y nueve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(NumberWords::InWords(c.number, "en"), c.en);
        EXPECT_EQ(NumberWords::InWords(c.number, "de"), c.de);
        EXPECT_EQ(NumberWords::InWords(c.number, "fr"), c.fr);
        EXPECT_EQ(NumberWords::InWords(c.number, "es"), c.es);
        // A language that is not supported is spelled in English.
        EXPECT_EQ(NumberWords::InWords(c.number, "xx"), c.en);
    }
    // The range is 0 to 999; the values just outside it give an empty string instead of a partial
    // or signed number.
    EXPECT_EQ(NumberWords::InWords(-1, "de"), "");
    EXPECT_EQ(NumberWords::InWords(1000, "fr"), "");
}

}  // namespace
