// The analytics service: how the hook's flat lists become events, when nothing is sent,
// and the local event file that stands in for the service on the desktop.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/analytics_sdk/local_event_file.h"
#include "platform/engine/core/log.h"
#include "services/analytics/analytics_manager.h"
#include "services/plugin/plugin_manager.h"
#include "services/plugin/tovi_plugin_config.h"
#include "services_fixture.h"

namespace {

using ToviPlugin::AnalyticsManager;
using ToviPlugin::Secret;
using Map = std::map<std::string, std::string>;

/// An analytics SDK that notes every call.
class RecordingSdk : public analytics_sdk::AnalyticsSdk {
public:
    // Defaulted equality compares name, parameters and flag together, so a test can check a whole
    // list of events, order included, with one EXPECT_EQ.
    struct Event {
        std::string name;
        Map parameters;
        int timed = -1;  // -1: not a timed event
        bool operator==(const Event&) const = default;
    };
    // The manager takes ownership of the recorder, so the notes are kept outside it. The pointers
    // lead to vectors of the fixture, which must outlive the recorder.
    std::vector<std::string>* calls;
    std::vector<Event>* events;
    RecordingSdk(std::vector<std::string>& calls, std::vector<Event>& events) : calls(&calls), events(&events) {}

    void SetLogLevel(analytics_sdk::LogLevel level) override {
        calls->push_back(level == analytics_sdk::LogLevel::All ? "level All" : "level other");
    }
    void StartSession(const std::string& ios, const std::string& android) override {
        // The keys are joined in argument order, so swapping them would change the recorded line.
        calls->push_back("start " + ios + " " + android);
    }
    void SetErrorReporter(ErrorReporter reporter) override {
        calls->push_back("reporter");
        // Calls the reporter on the spot, so a test sees where a service error ends up without
        // having to cause one. An empty reporter is noted but not called.
        if (reporter) reporter("the service is unhappy");
    }
    void LogEvent(const std::string& name) override { events->push_back({name, {}, -1}); }
    void LogEvent(const std::string& name, const Map& parameters) override { events->push_back({name, parameters, -1}); }
    // The flag is stored as 1 or 0, which keeps an event logged with false apart from one logged
    // with no flag at all (-1).
    void LogEvent(const std::string& name, bool timed) override { events->push_back({name, {}, timed ? 1 : 0}); }
};

// The two keys have different texts, so the tests can tell which one arrived first and can search
// the log for either.
const Secret IOS_KEY("IOSKEY00000000000001");
const Secret ANDROID_KEY("ANDROIDKEY0000000001");

class AnalyticsManagerTest : public ::testing::Test {
protected:
    // Must be declared before the sink, which is constructed on it. Members are destroyed in
    // reverse order, so the sink also goes first.
    engine::Log engineLog;
    engine::MemoryLogSink log{engineLog};
    std::vector<std::string> calls;
    std::vector<RecordingSdk::Event> events;
    std::vector<std::string> pluginLog;
    // Counts the pieces of work handed to runAsCoroutine, whether or not they send anything.
    int scheduled = 0;

    // Builds a manager over a fresh recorder, with its callbacks writing into the fixture. The
    // callbacks capture this, so the manager must not outlive the test.
    std::unique_ptr<AnalyticsManager> Make(const Secret& ios, const Secret& android, bool development = false) {
        AnalyticsManager::Plugin plugin;
        // Runs the work at once instead of in a later frame, so the events can be checked as soon
        // as LogEvent returns. The counter still shows that the call went through the scheduler.
        plugin.runAsCoroutine = [this](std::function<void()> work) {
            ++scheduled;
            work();
        };
        plugin.log = [this](const std::string& line) { pluginLog.push_back(line); };
        plugin.engineLog = &engineLog;
        plugin.developmentBuild = development;
        return std::make_unique<AnalyticsManager>(std::make_unique<RecordingSdk>(calls, events), ios, android,
                                                  std::move(plugin));
    }
};

// Elements are taken two at a time, as key and then value. In {"Name", "Cup", "Hierarchy"} the
// last element has no partner and is dropped, and a list of one gives an empty map. Empty strings
// are a valid pair.
TEST_F(AnalyticsManagerTest, PairingTakesKeyValuePairsAndDropsAnOddLastElement) {
    struct Case {
        std::vector<std::string> list;
        Map expected;
    };
    const Case cases[] = {
        {{"Interactee", "Cup", "Interactor", "Table"}, {{"Interactee", "Cup"}, {"Interactor", "Table"}}},
        {{"Name", "Cup", "Hierarchy"}, {{"Name", "Cup"}}},
        {{}, {}},
        {{"Name"}, {}},
        {{"Name", "Cup", "Name", "Plate"}, {{"Name", "Cup"}}},  // a repeated key keeps its first value
        {{"", ""}, {{"", ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(AnalyticsManager::Pair(c.list), c.expected) << c.list.size();
}

TEST_F(AnalyticsManagerTest, StartsTheTrackerWithBothKeysIosFirstAndReportsItsErrorsToTheEngineLog) {
    auto manager = Make(IOS_KEY, ANDROID_KEY);
    EXPECT_TRUE(manager->Tracking());
    // The whole list is compared, so the order counts as well: log level first, then the session
    // with the iOS key ahead of the Android key, then the error reporter.
    EXPECT_EQ(calls, (std::vector<std::string>{"level All", "start " + IOS_KEY.Reveal() + " " + ANDROID_KEY.Reveal(),
                                               "reporter"}));
    // The recorder sends this message to the reporter it is given, so finding it here shows that
    // the manager's reporter writes to the engine log.
    EXPECT_TRUE(log.Contains("the service is unhappy"));
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find(IOS_KEY.Reveal()), std::string::npos);
        EXPECT_EQ(entry.message.find(ANDROID_KEY.Reveal()), std::string::npos);
    }
}

// One missing key is enough to stop everything: the tracker gets no call, not even the one for the
// log level, and the plugin's log gets a single line about it.
TEST_F(AnalyticsManagerTest, AnEmptyKeyLeavesTrackingUnstarted) {
    for (auto [ios, android] : {std::pair{Secret(), ANDROID_KEY}, std::pair{IOS_KEY, Secret()}}) {
        // Both turns write to the same fixture vectors. Without clearing them, the second turn
        // would find two log lines and fail the size check.
        calls.clear();
        pluginLog.clear();
        auto manager = Make(ios, android);
        EXPECT_FALSE(manager->Tracking());
        EXPECT_TRUE(calls.empty());
        // ASSERT rather than EXPECT, because the next line reads element 0.
        ASSERT_EQ(pluginLog.size(), 1u);
        EXPECT_NE(pluginLog[0].find("keys are missing"), std::string::npos);
    }
}

TEST_F(AnalyticsManagerTest, EachOverloadSendsOneEventThroughAFrameTaskAndTellsThePluginsLog) {
    auto manager = Make(IOS_KEY, ANDROID_KEY);
    manager->LogEvent("Interaction", std::vector<std::string>{"Interactee", "Cup", "Interactor", "Table"});
    manager->LogEvent("Switch Scene");
    // The name ends in a space, which is passed on unchanged. That is why the log line expected
    // below reads "Tapped , True".
    manager->LogEvent("Tapped ", true);
    manager->LogEvent("Tapped ", false);
    EXPECT_EQ(scheduled, 4);
    EXPECT_EQ(events, (std::vector<RecordingSdk::Event>{
                          {"Interaction", {{"Interactee", "Cup"}, {"Interactor", "Table"}}, -1},
                          {"Switch Scene", {}, -1},
                          {"Tapped ", {}, 1},
                          {"Tapped ", {}, 0},
                      }));
    // The log line shows the flat list as it was given, before pairing, and writes the flag as
    // True or False.
    EXPECT_EQ(pluginLog, (std::vector<std::string>{"Analytics Event : Interaction, Interactee, Cup, Interactor, Table",
                                                   "Analytics Event : Switch Scene", "Analytics Event : Tapped , True",
                                                   "Analytics Event : Tapped , False"}));
}

TEST_F(AnalyticsManagerTest, ADevelopmentBuildReportsNothing) {
    // The third argument marks a development build. The keys are present, so missing keys can't be
    // the reason for the silence.
    auto manager = Make(IOS_KEY, ANDROID_KEY, true);
    manager->LogEvent("Switch Scene");
    manager->LogEvent("Interaction", std::vector<std::string>{"Interactee", "Cup"});
    manager->LogEvent("Tapped ", true);
    // Nothing is even scheduled, so the build check comes before the frame task and not inside it.
    EXPECT_EQ(scheduled, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(pluginLog.empty());
}

TEST_F(AnalyticsManagerTest, AFailureToScheduleIsLoggedNotThrown) {
    // Built by hand because Make installs a scheduler that works. The plugin's own log callback is
    // left unset.
    AnalyticsManager::Plugin plugin;
    // Throws instead of running the work, so no event can reach the recorder. The manager has to
    // turn the exception into a line in the engine log.
    plugin.runAsCoroutine = [](std::function<void()>) { throw std::runtime_error("no node"); };
    plugin.engineLog = &engineLog;
    AnalyticsManager manager(std::make_unique<RecordingSdk>(calls, events), IOS_KEY, ANDROID_KEY, plugin);
    EXPECT_NO_THROW(manager.LogEvent("Interaction", std::vector<std::string>{"Interactee", "Cup"}));
    EXPECT_TRUE(log.Contains("Some Error Occured"));
    EXPECT_TRUE(events.empty());
}

TEST(LocalEventFile, WritesOneJsonLineAnEventOnceStartedAndNeverTheKeys) {
    testing_support::TestFolder folder;
    analytics_sdk::LocalEventFile file(folder.path / analytics_sdk::LocalEventFile::FILE_NAME);
    // Logged before StartSession, so it must leave no line in the file.
    file.LogEvent("before the session");
    file.StartSession(IOS_KEY.Reveal(), ANDROID_KEY.Reveal());
    file.LogEvent("Switch Scene", Map{{"Scene", "Jail"}});
    file.LogEvent("Tapped ", true);
    // The byte 0xff can't occur in UTF-8. It is written as the replacement character U+FFFD, bytes
    // ef bf bd, which keeps the line valid JSON.
    file.LogEvent(std::string("bad \xff text"));
    EXPECT_EQ(folder.Read(analytics_sdk::LocalEventFile::FILE_NAME),
              "{\"event\":\"Switch Scene\",\"parameters\":{\"Scene\":\"Jail\"}}\n"
              "{\"event\":\"Tapped \",\"timed\":true}\n"
              "{\"event\":\"bad \xef\xbf\xbd text\"}\n");
}

TEST(LocalEventFile, AFileThatCannotBeWrittenIsReportedOnce) {
    testing_support::TestFolder folder;
    // The parent folder doesn't exist and isn't created, so the file can't be opened.
    analytics_sdk::LocalEventFile file(folder.path / "missing folder" / "events.jsonl");
    std::vector<std::string> errors;
    // Set before the session starts, so the error is caught whether it comes up at the start or at
    // the first event. Two events follow, yet one report is expected.
    file.SetErrorReporter([&](const std::string& message) { errors.push_back(message); });
    file.StartSession("a", "b");
    file.LogEvent("one");
    file.LogEvent("two");
    EXPECT_EQ(errors.size(), 1u);
}

// Runs the path from plugin to file with nothing replaced by the test: the plugin's manager pairs
// the list and the event ends up in the run's folder.
TEST(AnalyticsThroughThePlugin, TheHooksEventsLandInThePersistentFolderWithoutKeys) {
    testing_support::TestFolder folder;
    testing_support::GameRun run(folder);
    ToviPlugin::PluginManager* plugin = ToviPlugin::PluginManager::Instance(run.engine);
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->analytics()->Tracking());
    plugin->analytics()->LogEvent("Picked From Palette", std::vector<std::string>{"Name", "Pink Monster"});
    const std::string text = folder.Read(analytics_sdk::LocalEventFile::FILE_NAME);
    EXPECT_EQ(text, "{\"event\":\"Picked From Palette\",\"parameters\":{\"Name\":\"Pink Monster\"}}\n");
    const ToviPlugin::ToviPluginConfig& config = ToviPlugin::ToviPluginConfig::Current();
    for (const auto& entry : run.log.Entries()) {
        EXPECT_EQ(entry.message.find(config.ANALYTICS_KEY_IOS.Reveal()), std::string::npos);
        EXPECT_EQ(entry.message.find(config.ANALYTICS_KEY_ANDROID.Reveal()), std::string::npos);
    }
}

}  // namespace
