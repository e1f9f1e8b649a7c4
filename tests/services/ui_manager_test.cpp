#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "services/dialogs/dialog_callback.h"
#include "services/dialogs/dialog_inbox.h"
#include "services/dialogs/ui_manager.h"
#include "services/services_fixture.h"

namespace {

using ToviPlugin::PluginManager;
using ToviPlugin::UIManager;
using testing_support::NativePlugin;
using testing_support::GameRun;
using testing_support::TestFolder;

struct Handled {
    std::vector<std::string> labels;
    std::thread::id thread;
    UIManager::StringHandler Handler() {
        return [this](const std::string& label) {
            labels.push_back(label);
            thread = std::this_thread::get_id();
        };
    }
};

class Dialogs : public ::testing::Test {
protected:
    TestFolder folder;
    GameRun run{folder};
    NativePlugin native;
    UIManager* ui = PluginManager::Instance(run.engine)->ui();
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(Dialogs, AnAlertWithoutButtonsIsLoggedAndReachesNothing) {
    Handled handled;
    run.log.Clear();
    ui->showDialog("Title", "Message", {}, handled.Handler());
    run.backend.RunFrames(2);
    EXPECT_EQ(run.log.Count("Alert requires at least 1 button"), 1u);
    EXPECT_EQ(run.log.CountLevel(engine::LogLevel::Error), 1u);
    EXPECT_EQ(native.pluginClass->GetInstanceCallCount(), 0);
    EXPECT_EQ(native.person->RequestCount(), 0u);
    EXPECT_TRUE(handled.labels.empty());
}

TEST_F(Dialogs, TheAlertPassesTitleMessageAndLabelsInOrderAndTheTapReachesTheHandlerOnTheMainThread) {
    Handled handled;
    ui->showDialog("Monster Police Station", "Do you want to exit?", {"Yes", "No"}, handled.Handler());
    native_plugin::DialogRequest request = native.person->WaitForRequest();
    EXPECT_EQ(request.title, "Monster Police Station");
    EXPECT_EQ(request.message, "Do you want to exit?");
    EXPECT_EQ(request.buttons, (std::vector<std::string>{"Yes", "No"}));

    native.person->Tap("No");
    native.pluginClass->WaitForDialogs();
    EXPECT_TRUE(handled.labels.empty()) << "the tap waits for the main thread's frame";
    run.backend.RunFrame();
    EXPECT_EQ(handled.labels, std::vector<std::string>{"No"});
    EXPECT_EQ(handled.thread, std::this_thread::get_id());
    EXPECT_EQ(run.log.Count("Button tapped: No"), 1u);
    run.backend.RunFrames(3);
    EXPECT_EQ(handled.labels.size(), 1u) << "one tap, one call";
}

TEST_F(Dialogs, GetInstanceIsCalledOnceForAllTheDialogsOfARun) {
    Handled handled;
    for (int i = 0; i < 3; ++i) {
        ui->showDialog("T", "M", {"OK"}, handled.Handler());
        native.person->WaitForRequest(static_cast<size_t>(i + 1));
        native.person->Tap("OK");
    }
    ui->showConsentDialog("https://terms.example", "https://privacy.example", handled.Handler());
    native.person->WaitForRequest(4);
    native.person->Tap("Agree");
    native.pluginClass->WaitForDialogs();
    run.backend.RunFrame();
    EXPECT_EQ(native.pluginClass->GetInstanceCallCount(), 1);
    // Each box reports from its own thread, so the four taps may arrive in any order.
    std::sort(handled.labels.begin(), handled.labels.end());
    EXPECT_EQ(handled.labels, (std::vector<std::string>{"Agree", "OK", "OK", "OK"}));

    android::JavaValue mainActivity = native.pluginClass->MainActivity();
    auto activity = std::get_if<std::shared_ptr<android::JavaObject>>(&mainActivity);
    ASSERT_NE(activity, nullptr) << "the plugin was handed the player's current activity";
    EXPECT_EQ((*activity)->ClassName(), "android.app.Activity");
}

TEST_F(Dialogs, ConsentAlertsWithoutTheirArgumentsAreLoggedAndNotShown) {
    struct Case {
        bool update;
        std::string first, second;
        const char* error;
    };
    const std::vector<Case> cases = {
        {false, "", "", "Consent alert requires a service url string!"},
        {false, "", "https://privacy.example", "Consent alert requires a service url string!"},
        {false, "https://terms.example", "", "Consent alert requires a privacy url string!"},
        {true, "", "", "Consent alert requires a url string!"},
        {true, "https://consent.example", "", "Consent alert requires a status string!"},
    };
    Handled handled;
    for (const Case& c : cases) {
        run.log.Clear();
        if (c.update)
            ui->showConsentUpdateDialog(c.first, c.second, handled.Handler());
        else
            ui->showConsentDialog(c.first, c.second, handled.Handler());
        ASSERT_EQ(run.log.Entries().size(), 1u) << c.error;
        EXPECT_EQ(run.log.Entries()[0].message, c.error);
        EXPECT_EQ(run.log.Entries()[0].level, engine::LogLevel::Error);
    }
    run.backend.RunFrame();
    EXPECT_EQ(native.person->RequestCount(), 0u);
    EXPECT_TRUE(handled.labels.empty());
}

TEST_F(Dialogs, TheConsentUpdateAlertReportsItsButton) {
    Handled handled;
    ui->showConsentUpdateDialog("https://consent.example", "personalised adverts off", handled.Handler());
    auto request = native.person->WaitForRequest();
    EXPECT_NE(request.message.find("personalised adverts off"), std::string::npos);
    native.person->Tap("OK");
    native.pluginClass->WaitForDialogs();
    run.backend.RunFrame();
    EXPECT_EQ(handled.labels, std::vector<std::string>{"OK"});
}

// Taps arrive on the plugin's threads while the main thread runs its frames and takes them.
TEST_F(Dialogs, TapsThatArriveWhileFramesRunEachReachTheirHandlerOnceOnTheMainThread) {
    constexpr int BOXES = 24;
    std::vector<std::string> labels;
    bool offMainThread = false;
    for (int i = 0; i < BOXES; ++i) {
        std::string label = "Button " + std::to_string(i);
        ui->showDialog("T", "M", {label}, [&, label](const std::string& tapped) {
            offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
            labels.push_back(tapped == label ? tapped : "wrong handler for " + tapped);
        });
        native.person->WaitForRequest(static_cast<size_t>(i + 1));
    }
    for (int i = 0; i < BOXES; ++i) {
        native.person->Tap("Button " + std::to_string(i));
        run.backend.RunFrame();
    }
    // The plugin's threads post in their own time: give them a moment between frames.
    for (int frame = 0; frame < 5000 && labels.size() < static_cast<size_t>(BOXES); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        run.backend.RunFrame();
    }
    native.pluginClass->WaitForDialogs();
    run.backend.RunFrames(2);
    std::sort(labels.begin(), labels.end());
    std::vector<std::string> expected;
    for (int i = 0; i < BOXES; ++i) expected.push_back("Button " + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(labels, expected);
    EXPECT_FALSE(offMainThread);
}

// A handler's captures belong to the game. The plugin lets go of its callback on its own
// thread, answered or not; the handler must still be destroyed on the main thread.
TEST_F(Dialogs, AHandlerIsDestroyedOnTheMainThreadWhetherItsBoxWasAnsweredOrClosed) {
    struct Probe {
        explicit Probe(std::thread::id* diedOn) : diedOn(diedOn) {}
        ~Probe() { *diedOn = std::this_thread::get_id(); }
        std::thread::id* diedOn;
    };
    size_t boxes = 0;
    for (bool answered : {true, false}) {
        std::thread::id diedOn;
        bool called = false;
        {
            auto probe = std::make_shared<Probe>(&diedOn);
            ui->showDialog("T", "M", {"OK"}, [probe, &called](const std::string&) { called = true; });
        }
        native.person->WaitForRequest(++boxes);
        if (answered)
            native.person->Tap("OK");
        else
            native.person->Close();
        native.pluginClass->WaitForDialogs();
        run.backend.RunFrames(2);
        EXPECT_EQ(called, answered);
        EXPECT_EQ(diedOn, std::this_thread::get_id()) << (answered ? "answered" : "closed");
    }
}

TEST(DialogCallback, RefusesCallsItDoesNotKnowAndForgetsTapsOnceTheDialogsAreGone) {
    engine::Log log;
    engine::MemoryLogSink lines(log);
    auto inbox = std::make_shared<ToviPlugin::DialogInbox>();
    std::vector<std::string> labels;
    auto callback = std::make_shared<ToviPlugin::DialogCallback>(inbox, [&](const std::string& l) { labels.push_back(l); });
    EXPECT_EQ(callback->InterfaceName(), "com.tovi.plugin.AlertViewCallback");
    EXPECT_FALSE(callback->Invoke("onButtonTapped", {}).Ok());
    EXPECT_FALSE(callback->Invoke("onButtonTapped", {7}).Ok());
    EXPECT_FALSE(callback->Invoke("closeBrowserView", {std::string("x")}).Ok());
    EXPECT_TRUE(inbox->TakeAll().empty());

    ASSERT_TRUE(callback->Invoke("onButtonTapped", {std::string("")}).Ok());
    auto taps = inbox->TakeAll();
    ASSERT_EQ(taps.size(), 1u);
    taps[0].callback->onButtonTapped(taps[0].button, log);
    EXPECT_EQ(labels, std::vector<std::string>{""});
    EXPECT_TRUE(lines.Contains("Button tapped: "));

    inbox.reset();
    EXPECT_TRUE(callback->Invoke("onButtonTapped", {std::string("late")}).Ok()) << "a late tap is dropped quietly";
    EXPECT_EQ(labels.size(), 1u);
}

// The game may end while a box is open, or before the main thread has taken a tap; the
// person's answer then reaches nothing and nothing breaks.
TEST(DialogsAtShutdown, AnAnswerThatComesAfterTheGameHasEndedReachesNothing) {
    for (bool tapFirst : {true, false}) {
        NativePlugin native;
        bool called = false;
        {
            TestFolder folder;
            GameRun run(folder);
            PluginManager::Instance(run.engine)->ui()->showDialog("T", "Do you want to exit?", {"Yes", "No"},
                                                                   [&](const std::string&) { called = true; });
            native.person->WaitForRequest();
            if (tapFirst) {
                native.person->Tap("Yes");
                native.pluginClass->WaitForDialogs();
            }
        }
        EXPECT_EQ(PluginManager::Existing(), nullptr);
        if (!tapFirst) native.person->Tap("Yes");
        native.pluginClass->WaitForDialogs();
        EXPECT_FALSE(called) << (tapFirst ? "tapped before the end" : "tapped after the end");
    }
}

TEST(DialogsWithoutPlugin, AMissingNativePluginIsAnErrorOnEveryCallAndNothingElse) {
    TestFolder folder;
    GameRun run(folder);
    UIManager* ui = PluginManager::Instance(run.engine)->ui();
    bool called = false;
    for (int i = 0; i < 2; ++i) ui->showDialog("T", "M", {"OK"}, [&](const std::string&) { called = true; });
    run.backend.RunFrames(2);
    EXPECT_EQ(run.log.Count("Native plugin: class not found: com.tovi.plugin.ToviPlugin"), 2u);
    EXPECT_FALSE(called);
}

}  // namespace
