/*
 * Loads the plugin and app settings through engine resources and checks both the values and the
 * log lines that loading produced. Tests put a settings file into a temporary folder that is
 * searched before the shipped content, or load the shipped content alone. A malformed value has to
 * leave its setting empty and be named in the log without being quoted, and an unusable file has
 * to give empty settings and one error.
 */
#include <gtest/gtest.h>

#include "services/plugin/app_info.h"
#include "services/plugin/tovi_plugin_config.h"
#include "services/services_fixture.h"

namespace {

using ToviPlugin::ToviPluginConfig;
using testing_support::TestFolder;

// Holds its own list of log entries, because the sink they come from ends with LoadFrom.
struct Loaded {
    ToviPluginConfig config;
    std::vector<engine::LogEntry> lines;
};

// The test folder is added as a root ahead of the shipped content, so its file is the one found. A
// null folder loads the shipped settings alone.
Loaded LoadFrom(const TestFolder* folder) {
    engine::Log log;
    engine::MemoryLogSink lines(log);
    engine::Resources resources(log);
    if (folder) resources.AddRoot(folder->path);
    resources.AddRoot(MPS_CONTENT_DIR);
    // Braced initialisers are evaluated from left to right, so Load has finished logging before
    // the entries are taken.
    return Loaded{ToviPluginConfig::Load(resources, log), lines.Entries()};
}

TEST(ToviPluginConfig, TheShippedSettingsAreCompleteAndEveryAddressIsHttps) {
    Loaded loaded = LoadFrom(nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(loaded.lines.empty()) << loaded.lines.front().message;
    const ToviPluginConfig& c = loaded.config;
    EXPECT_EQ(c.ANALYTICS_KEY_ANDROID.Length(), 20u);
    EXPECT_EQ(c.ANALYTICS_KEY_IOS.Length(), 20u);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    for (const std::string* address : {&c.SERVER_URL, &c.VIDEO_XML_URL, &c.XML_URL, &c.VERSION_URL, &c.APP_STORE_URL,
                                       &c.PRIVACY_POLICY_URL, &c.TERMS_OF_SERVICE_URL})
        EXPECT_EQ(address->rfind("https://", 0), 0u) << *address;
    EXPECT_NE(c.VIDEO_XML_URL.find("/VideoMoreapps/xmlForVideos/WobblecourtAndroid.xml"), std::string::npos);
    EXPECT_NE(c.XML_URL.find("/xmlForThumbs/Vozezovazevezirare_Android.xml"), std::string::npos);
    EXPECT_NE(c.VERSION_URL.find("/versionInfo/Vozezovazevezirare_Android.txt"), std::string::npos);
    EXPECT_NE(c.APP_STORE_URL.find("id=com.tovi.monsterpolicestation"), std::string::npos);
}

TEST(ToviPluginConfig, MalformedValuesAreLeftEmptyAndNamedButNeverQuoted) {
    struct Case {
        const char* setting;
        const char* value;
    };
    // Each value breaks one rule. The first key has 11 characters instead of 20, while the other
    // two have 20 but contain lower case or a hyphen. The addresses have the wrong scheme, no
    // host, a blank, or an "@" before the host.
    const std::vector<Case> cases = {
        {"ANALYTICS_KEY_ANDROID", "SHORTKEY123"},
        {"ANALYTICS_KEY_ANDROID", "lowercasekeyof20char"},
        {"ANALYTICS_KEY_IOS", "ABCDEFGHIJ-LMNOPQRST"},
        {"XML_URL", "http://files.tovi.example/list.xml"},
        {"VERSION_URL", "https:///versionInfo.txt"},
        {"APP_STORE_URL", "https://store.example/app?id=x y"},
        {"SERVER_URL", "ftp://plugin.tovi.example"},
        {"SERVER_URL", "https://@evil.example"},
        {"PRIVACY_POLICY_URL", "https://:443/privacy"},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        folder.Write("Config/ToviPlugin.json", std::string("{\"") + c.setting + "\": \"" + c.value + "\"}");
        Loaded loaded = LoadFrom(&folder);
        bool named = false;
        for (const engine::LogEntry& e : loaded.lines) {
            EXPECT_EQ(e.message.find(c.value), std::string::npos) << e.message;
            // The setting has to be named and its rule given in the same message; two separate
            // lines would not do.
            named = named || (e.message.find(std::string("/") + c.setting + ":") != std::string::npos &&
                              e.message.find("must be") != std::string::npos);
        }
        EXPECT_TRUE(named) << c.setting << " = " << c.value;
        // These hold in the cases about other settings too: the folder's file hides the shipped
        // one entirely, so a setting it lacks is not filled in from there.
        EXPECT_TRUE(loaded.config.ANALYTICS_KEY_ANDROID.Empty());
        EXPECT_TRUE(loaded.config.XML_URL.empty());
    }
}

TEST(ToviPluginConfig, AMissingOrBrokenFileGivesEmptySettingsWithOneError) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // The first text breaks off inside an object, so parsing fails. The second is valid JSON, but
    // an array at the top level.
    const std::vector<Case> cases = {
        {"not JSON", "{\"XML_URL\": ", "is not JSON (byte"},
        {"not an object", "[\"https://a.example\"]", "must hold one JSON object"},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        folder.Write("Config/ToviPlugin.json", c.text);
        Loaded loaded = LoadFrom(&folder);
        // Asserted rather than expected, because the checks below index the first entry.
        ASSERT_EQ(loaded.lines.size(), 1u) << c.name;
        EXPECT_EQ(loaded.lines[0].level, engine::LogLevel::Error);
        EXPECT_NE(loaded.lines[0].message.find("Config/ToviPlugin"), std::string::npos);
        EXPECT_NE(loaded.lines[0].message.find(c.expected), std::string::npos) << loaded.lines[0].message;
        EXPECT_TRUE(loaded.config.SERVER_URL.empty());
    }

    engine::Log log;
    engine::MemoryLogSink lines(log);
    // With no root added there is nowhere to look, which is the case of a missing file.
    engine::Resources nowhere(log);
    ToviPluginConfig none = ToviPluginConfig::Load(nowhere, log);
    EXPECT_TRUE(none.ANALYTICS_KEY_IOS.Empty());
    EXPECT_TRUE(lines.Contains("Settings file Config/ToviPlugin not found"));
}

TEST(ToviPluginConfig, AnUnknownSettingIsAWarning) {
    TestFolder folder;
    folder.Write("Config/App.json", R"({"productName": "P", "version": "2", "bundleIdentifier": "b", "colour": "red"})");
    engine::Log log;
    engine::MemoryLogSink lines(log);
    engine::Resources resources(log);
    resources.AddRoot(folder.path);
    ToviPlugin::AppInfo info = ToviPlugin::AppInfo::Load(resources, log);
    EXPECT_EQ(info.version, "2");
    // A single entry also shows that the three known settings were accepted without a log line.
    ASSERT_EQ(lines.Entries().size(), 1u);
    EXPECT_EQ(lines.Entries()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(lines.Entries()[0].message.find("/colour: unknown setting"), std::string::npos);
}

}  // namespace
