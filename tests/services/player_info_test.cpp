/*
 * Checks the launch record that PlayerInfo keeps in the preferences, and the web form built from
 * it. On construction PlayerInfo reads the stored keys into its fields, then moves the stored
 * current launch to last and writes this launch as current. The launch tests either run whole
 * games on one folder, so that the preference file links the runs, or build PlayerInfo directly on
 * preferences in memory. Times come from a fixed clock, which lets the stored text be compared
 * exactly.
 */
#include <gtest/gtest.h>

#include <regex>

#include "services/plugin/player_info.h"
#include "services/services_fixture.h"

namespace {

using ToviPlugin::LocalDateTime;
using ToviPlugin::PlayerInfo;
using ToviPlugin::PluginManager;
using testing_support::LaunchClock;
using testing_support::GameRun;
using testing_support::TestFolder;

// The fields run from year down to second, while the stored text puts the month first: this value
// is saved as 03/01/2026 09:05:07.
const LocalDateTime FIRST{2026, 3, 1, 9, 5, 7};
const LocalDateTime SECOND{2026, 3, 2, 18, 30, 0};
const LocalDateTime THIRD{2026, 4, 15, 7, 0, 59};

/// Launches the game once: a fresh engine on the folder's preference file, the given app
/// version and launch time. Returns the preference file's launch keys afterwards.
std::map<std::string, std::string> Launch(const TestFolder& folder, const std::string& version, LocalDateTime time) {
    // The settings are written before the engine starts, so that this run finds the given version
    // in the test's folder ahead of the shipped file.
    folder.Write("Config/App.json", R"({"productName": "Monster Police Station", "version": ")" + version +
                                        R"(", "bundleIdentifier": "com.tovi.test"})");
    // The clock has to be set before Instance creates the plugin, because the launch time is taken
    // then. Its destructor clears it again, so the next launch sets its own.
    LaunchClock clock(time);
    std::map<std::string, std::string> keys;
    {
        // The inner scope ends this run before the file is opened again below, so two engines
        // never share the preference file.
        GameRun run(folder);
        PlayerInfo* info = PluginManager::Instance(run.engine)->playerInfo();
        EXPECT_EQ(info->bundleIdentifier(), "com.tovi.test");
        EXPECT_EQ(info->currentLaunchTime(), time);
        EXPECT_EQ(info->currentLaunchVersion(), version);
    }
    // Read back what was saved, as the next run will.
    engine::Log log;
    // A separate Preferences object reads from disk, so a value held only in the finished engine's
    // memory would not pass.
    engine::Preferences stored(log, folder.path / "prefs.json");
    for (const char* key : {"userID", "firstLaunchTime", "lastLaunchTime", "currentLaunchTime", "firstLaunchVersion",
                            "lastLaunchVersion", "currentLaunchVersion"}) {
        EXPECT_TRUE(stored.HasKey(key)) << key;
        keys[key] = stored.GetString(key);
    }
    return keys;
}

TEST(LaunchRecord, TheFirstLaunchWritesAllSevenKeysWithThisLaunchsTimeAndVersion) {
    TestFolder folder;
    auto keys = Launch(folder, "1.0.0", FIRST);
    EXPECT_EQ(keys["firstLaunchTime"], "03/01/2026 09:05:07");
    EXPECT_EQ(keys["lastLaunchTime"], "03/01/2026 09:05:07");
    EXPECT_EQ(keys["currentLaunchTime"], "03/01/2026 09:05:07");
    EXPECT_EQ(keys["firstLaunchVersion"], "1.0.0");
    EXPECT_EQ(keys["lastLaunchVersion"], "1.0.0");
    EXPECT_EQ(keys["currentLaunchVersion"], "1.0.0");
    // The user identifier is random, so only its form can be checked: lowercase hex digits in
    // groups of 8, 4, 4, 4 and 12.
    EXPECT_TRUE(std::regex_match(keys["userID"],
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << keys["userID"];
}

TEST(LaunchRecord, LaterLaunchesShiftCurrentToLastAndKeepTheFirstAndTheUser) {
    TestFolder folder;
    auto first = Launch(folder, "1.0.0", FIRST);
    auto second = Launch(folder, "1.0.0", SECOND);
    EXPECT_EQ(second["userID"], first["userID"]);
    EXPECT_EQ(second["firstLaunchTime"], first["currentLaunchTime"]);
    EXPECT_EQ(second["lastLaunchTime"], first["currentLaunchTime"]);
    EXPECT_EQ(second["currentLaunchTime"], SECOND.ToString());

    // Only a third launch tells first and last apart. At the second launch both are the first
    // launch's time; here first stays at FIRST while last moves on to SECOND.
    auto third = Launch(folder, "1.0.0", THIRD);
    EXPECT_EQ(third["userID"], first["userID"]);
    EXPECT_EQ(third["firstLaunchTime"], FIRST.ToString());
    EXPECT_EQ(third["lastLaunchTime"], SECOND.ToString());
    EXPECT_EQ(third["currentLaunchTime"], THIRD.ToString());
}

TEST(LaunchRecord, AnUpdateBetweenLaunchesMovesTheOldVersionToLast) {
    TestFolder folder;
    Launch(folder, "1.0.0", FIRST);
    auto updated = Launch(folder, "1.1.0", SECOND);
    EXPECT_EQ(updated["firstLaunchVersion"], "1.0.0");
    EXPECT_EQ(updated["lastLaunchVersion"], "1.0.0");
    EXPECT_EQ(updated["currentLaunchVersion"], "1.1.0");
    // A further update shows that last follows the version just before: it is now 1.1.0, and the
    // first version is still 1.0.0.
    auto again = Launch(folder, "1.2.0", THIRD);
    EXPECT_EQ(again["firstLaunchVersion"], "1.0.0");
    EXPECT_EQ(again["lastLaunchVersion"], "1.1.0");
    EXPECT_EQ(again["currentLaunchVersion"], "1.2.0");
}

// Both objects share one set of preferences, so the second finds what the first wrote. A field and
// its key can differ afterwards, because the fields keep the values as found while the keys
// already describe the new launch.
TEST(LaunchRecord, TheFieldsHoldWhatWasFoundAtTheStartOfTheRun) {
    engine::Log log;
    engine::MemoryLogSink lines(log);
    engine::Preferences prefs(log);
    PlayerInfo first(prefs, log, {"id", "1.0", [] { return FIRST; }});
    PlayerInfo second(prefs, log, {"id", "2.0", [] { return SECOND; }});
    EXPECT_EQ(second.firstLaunchTime(), FIRST);
    EXPECT_EQ(second.lastLaunchTime(), FIRST) << "the key as found: the first launch wrote its own time there";
    EXPECT_EQ(second.currentLaunchTime(), SECOND);
    EXPECT_EQ(second.lastLaunchVersion(), "1.0");
    EXPECT_EQ(second.userID(), first.userID());
    EXPECT_EQ(lines.Count("no longer reads as a time"), 0u);
}

// A time that no longer parses (another culture wrote it, or the file was edited) is taken
// as missing: this launch's time replaces it, and nothing else of the record changes.
TEST(LaunchRecord, AStoredTimeThatNoLongerParsesIsTreatedAsMissing) {
    // Parsing is strict about form and calendar. The list covers wrong separators and order, a
    // month 13, 30 February, 29 February in a year that is not a leap year, hour 24, an hour of
    // one digit and text after the seconds.
    const std::vector<std::string> unreadable = {
        "",
        "1.3.2026 09:05:07",
        "2026-03-01T09:05:07",
        "13/01/2026 10:00:00",
        "02/30/2026 10:00:00",
        "02/29/2027 10:00:00",
        "03/01/2026 24:00:00",
        "03/01/2026 9:05:07",
        "03/01/2026 09:05:07 PM",
        "yesterday",
    };
    for (const std::string& text : unreadable) {
        engine::Log log;
        engine::MemoryLogSink lines(log);
        engine::Preferences prefs(log);
        prefs.SetString("userID", "kept-user");
        prefs.SetString("firstLaunchTime", text);
        // The last time stays readable, so that the field and the key can be told apart below. The
        // field returns this FIRST, while the key is overwritten by the shift from current to
        // last.
        prefs.SetString("lastLaunchTime", FIRST.ToString());
        prefs.SetString("currentLaunchTime", text);
        prefs.SetString("firstLaunchVersion", "0.9");
        PlayerInfo info(prefs, log, {"id", "1.0", [] { return SECOND; }});
        EXPECT_EQ(info.firstLaunchTime(), SECOND) << text;
        EXPECT_EQ(prefs.GetString("firstLaunchTime"), SECOND.ToString()) << text;
        // The shift copies the current time to last. As that text cannot be read, this launch's
        // time takes its place, and the bad text is not carried over.
        EXPECT_EQ(prefs.GetString("lastLaunchTime"), SECOND.ToString()) << "the unreadable current time: " << text;
        EXPECT_EQ(info.lastLaunchTime(), FIRST) << text;
        EXPECT_EQ(prefs.GetString("userID"), "kept-user");
        EXPECT_EQ(prefs.GetString("firstLaunchVersion"), "0.9");
        // Two of the three stored times are unreadable, first and current, and each is reported
        // once.
        EXPECT_EQ(lines.Count("no longer reads as a time"), 2u) << text;
    }
    EXPECT_TRUE(LocalDateTime::Parse("02/29/2028 23:59:59").has_value()) << "a leap day reads";
}

TEST(LaunchRecord, ACorruptPreferenceFileStartsAFreshRecordAndKeepsTheOldFileAside) {
    TestFolder folder;
    // The text stops in the middle of a value, so the file cannot be parsed as JSON.
    folder.Write("prefs.json", "{\"version\": 1, \"values\": {\"userID\": {\"string\": ");
    auto keys = Launch(folder, "1.0.0", FIRST);
    EXPECT_EQ(keys["firstLaunchTime"], FIRST.ToString());
    size_t asides = 0;
    // The name of the file put aside has a varying ending, so only its beginning is compared. Each
    // match adds one, and exactly one such file may exist.
    for (auto& entry : std::filesystem::directory_iterator(folder.path))
        asides += entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0;
    EXPECT_EQ(asides, 1u);
}

TEST(LaunchRecord, NewGuidsAreDistinctVersionFourIdentifiers) {
    std::string a = PlayerInfo::NewGuid(), b = PlayerInfo::NewGuid();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), 36u);
    // With groups of 8, 4, 4, 4 and 12, index 14 is the first digit of the third group and holds
    // the version. Index 19 starts the fourth group, whose top two bits are fixed at binary 10,
    // which leaves 8, 9, a or b.
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos);
}

}  // namespace

namespace {

TEST(PlayerData, TheFormCarriesTheRecordAndTheDeviceInOrderAndEncodesEveryValue) {
    engine::Log log;
    engine::Preferences prefs(log);
    // The identifier is stored beforehand because a new record would get a random one, and the
    // encoded form could not be compared as a whole.
    prefs.SetString("userID", "0b8f6a2e-4c1d-4e7a-9f3b-2d5c8e1a7b90");
    PlayerInfo info(prefs, log, {"com.tovi.monsterpolicestation", "1.2 beta", [] { return FIRST; }});
    ToviPlugin::DeviceFacts device{"English", "Pixel 7 & Co", "", "Android OS 14 / API-34", "Portrait", 1080, 2400};
    ToviPlugin::WebForm form = info.GetPlayerData(device);

    std::vector<std::string> names;
    for (const auto& field : form.Fields()) names.push_back(field.first);
    EXPECT_EQ(names, (std::vector<std::string>{"userID", "bundleIdentifier", "appVersion", "localization",
                                               "deviceModel", "deviceUniqueIdentifier", "operatingSystem",
                                               "orientation", "screenWidthInPixels", "screenHeightInPixels", "os"}));
    EXPECT_EQ(form.Value("appVersion"), "1.2 beta");
    EXPECT_EQ(form.Value("os"), "android");
    // Encoding turns a space into a plus, an ampersand into %26 and a slash into %2F, so "Pixel 7
    // & Co" becomes Pixel+7+%26+Co. An empty value keeps its name and equals sign, as the device
    // identifier shows.
    EXPECT_EQ(form.Encode(),
              "userID=0b8f6a2e-4c1d-4e7a-9f3b-2d5c8e1a7b90&bundleIdentifier=com.tovi.monsterpolicestation"
              "&appVersion=1.2+beta&localization=English&deviceModel=Pixel+7+%26+Co&deviceUniqueIdentifier="
              "&operatingSystem=Android+OS+14+%2F+API-34&orientation=Portrait&screenWidthInPixels=1080"
              "&screenHeightInPixels=2400&os=android");
}

TEST(PlayerData, TheDesktopNamesItsLanguageAndScreen) {
    EXPECT_EQ(ToviPlugin::DeviceFacts::LanguageName("fr"), "French");
    EXPECT_EQ(ToviPlugin::DeviceFacts::LanguageName("xx"), "Unknown");
    engine::Engine engine;
    // The screen is wider than it is high, which fits the landscape orientation expected below.
    engine.SetScreenSize({1280, 720});
    ToviPlugin::DeviceFacts facts = ToviPlugin::DeviceFacts::Desktop(engine);
    EXPECT_EQ(facts.screenWidth, 1280);
    EXPECT_EQ(facts.screenHeight, 720);
    EXPECT_EQ(facts.orientation, "LandscapeLeft");
    EXPECT_FALSE(facts.operatingSystem.empty());
}

}  // namespace
