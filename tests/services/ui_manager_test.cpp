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
    // The handler keeps a pointer to this object, so the object has to stay in place until no
    // dialog can call it any more.
    UIManager::StringHandler Handler() {
        return [this](const std::string& label) {
            labels.push_back(label);
            thread = std::this_thread::get_id();
        };
    }
};

// Members are built in the order they are declared: the run needs the folder, and ui is fetched
// through the run's engine.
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
    // Clears what starting the run may have logged, so the counts below belong to this call alone.
    run.log.Clear();
    ui->showDialog("Title", "Message", {}, handled.Handler());
    run.backend.RunFrames(2);
    EXPECT_EQ(run.log.Count("Alert requires at least 1 button"), 1u);
    EXPECT_EQ(run.log.CountLevel(engine::LogLevel::Error), 1u);
    // The check for buttons comes before any use of the native side, so not even the plugin's
    // instance is fetched.
    EXPECT_EQ(native.pluginClass->GetInstanceCallCount(), 0);
    EXPECT_EQ(native.person->RequestCount(), 0u);
    EXPECT_TRUE(handled.labels.empty());
}

TEST_F(Dialogs, TheAlertPassesTitleMessageAndLabelsInOrderAndTheTapReachesTheHandlerOnTheMainThread) {
    Handled handled;
    ui->showDialog("Monster Police Station", "Do you want to exit?", {"Yes", "No"}, handled.Handler());
    // The answer is queued first, then WaitForDialogs returns once the box is done. From then on
    // the tap is held back only by the missing frame.
    native.person->Tap("No");
    native.pluginClass->WaitForDialogs();
    native_plugin::DialogRequest request = native.person->Request();
    EXPECT_EQ(request.title, "Monster Police Station");
    EXPECT_EQ(request.message, "Do you want to exit?");
    EXPECT_EQ(request.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_TRUE(handled.labels.empty()) << "the tap waits for the plugin manager's frame";
    run.backend.RunFrame();
    EXPECT_EQ(handled.labels, std::vector<std::string>{"No"});
    EXPECT_EQ(handled.thread, std::this_thread::get_id());
    EXPECT_EQ(run.log.Count("Button tapped: No"), 1u);
    // Further frames show that a delivered tap is removed and not handed over again.
    run.backend.RunFrames(3);
    EXPECT_EQ(handled.labels.size(), 1u) << "one tap, one call";
}

TEST_F(Dialogs, GetInstanceIsCalledOnceForAllTheDialogsOfARun) {
    Handled handled;
    for (int i = 0; i < 3; ++i) {
        ui->showDialog("T", "M", {"OK"}, handled.Handler());
        native.person->Tap("OK");
        native.pluginClass->WaitForDialogs();
    }
    ui->showConsentDialog("https://terms.example", "https://privacy.example", handled.Handler());
    native.person->Tap("Agree");
    native.pluginClass->WaitForDialogs();
    // All four taps are waiting by now, and this one frame delivers them in the order they were
    // made.
    run.backend.RunFrame();
    EXPECT_EQ(native.pluginClass->GetInstanceCallCount(), 1);
    EXPECT_EQ(handled.labels, (std::vector<std::string>{"OK", "OK", "OK", "Agree"}));

    android::JavaValue mainActivity = native.pluginClass->MainActivity();
    // get_if gives null when the value holds another type, so the assertion has to come before the
    // pointer is used.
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
    // The arguments are checked in order and the first missing one ends the call. With both empty,
    // only the service url is reported, not the privacy url as well.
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
    native.person->Tap("OK");
    native.pluginClass->WaitForDialogs();
    // The status string has to turn up inside the text shown to the person.
    EXPECT_NE(native.person->Request().message.find("personalised adverts off"), std::string::npos);
    run.backend.RunFrame();
    EXPECT_EQ(handled.labels, std::vector<std::string>{"OK"});
}

// Many boxes open at once, shown one after another between two frames: each answer
// reaches its own handler once, in the plugin manager's next frame, on the main thread.
TEST_F(Dialogs, BoxesShownTogetherEachReachTheirHandlerOnceOnTheMainThread) {
    constexpr int BOXES = 24;
    std::vector<std::string> labels;
    bool offMainThread = false;
    for (int i = 0; i < BOXES; ++i) {
        std::string label = "Button " + std::to_string(i);
        // The label is captured by value because the loop's string is gone before any frame runs.
        // If the handler of box 3 were given "Button 4", it would record "wrong handler for Button
        // 4", so a mix-up shows in the final comparison.
        ui->showDialog("T", "M", {"Other", label}, [&, label](const std::string& tapped) {
            offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
            labels.push_back(tapped == label ? tapped : "wrong handler for " + tapped);
        });
        native.person->Tap(label);
    }
    native.pluginClass->WaitForDialogs();
    // No frame has run yet, so nothing may have been delivered even though every box is answered.
    EXPECT_TRUE(labels.empty());
    run.backend.RunFrames(2);
    std::vector<std::string> expected;
    for (int i = 0; i < BOXES; ++i) expected.push_back("Button " + std::to_string(i));
    // Comparing whole lists checks the order as well: taps arrive as they were made, from "Button
    // 0" to "Button 23".
    EXPECT_EQ(labels, expected);
    EXPECT_FALSE(offMainThread);
}

// A handler's captures belong to the game. The plugin lets go of its callback when its box
// is done, answered or not; the handler must be destroyed in the game's own frame.
TEST_F(Dialogs, AHandlerIsDestroyedOnTheMainThreadWhetherItsBoxWasAnsweredOrClosed) {
    // Writes down the thread that releases the last reference to it. The pointer refers to a
    // variable of the loop body, which therefore has to outlive the handler.
    struct Probe {
        explicit Probe(std::thread::id* diedOn) : diedOn(diedOn) {}
        ~Probe() { *diedOn = std::this_thread::get_id(); }
        std::thread::id* diedOn;
    };
    // The native side is shared by both rounds and its request count keeps growing, so 1 is
    // expected after the first box and 2 after the second.
    size_t boxes = 0;
    for (bool answered : {true, false}) {
        std::thread::id diedOn;
        bool called = false;
        {
            // The local pointer ends with this block, leaving the handler's captures as the only
            // owners. The probe then dies exactly when the last copy of the handler does.
            auto probe = std::make_shared<Probe>(&diedOn);
            ui->showDialog("T", "M", {"OK"}, [probe, &called](const std::string&) { called = true; });
        }
        if (answered)
            native.person->Tap("OK");
        else
            native.person->Close();
        native.pluginClass->WaitForDialogs();
        EXPECT_EQ(native.person->RequestCount(), ++boxes);
        run.backend.RunFrames(2);
        EXPECT_EQ(called, answered);
        // A default thread id equals no running thread, so this also fails if the handler has not
        // been destroyed at all.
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
    // A missing argument, an argument that is not a string and an unknown method name are each
    // refused, and none of them may leave a tap in the inbox.
    EXPECT_FALSE(callback->Invoke("onButtonTapped", {}).Ok());
    EXPECT_FALSE(callback->Invoke("onButtonTapped", {7}).Ok());
    EXPECT_FALSE(callback->Invoke("closeBrowserView", {std::string("x")}).Ok());
    EXPECT_TRUE(inbox->TakeAll().empty());

    // An empty label is still a valid tap; only the type and presence of the argument matter.
    ASSERT_TRUE(callback->Invoke("onButtonTapped", {std::string("")}).Ok());
    auto taps = inbox->TakeAll();
    ASSERT_EQ(taps.size(), 1u);
    // Invoke only queued the tap. The handler runs in this call, which is the step the plugin
    // manager's frame takes in a real run.
    taps[0].callback->onButtonTapped(taps[0].button, log);
    EXPECT_EQ(labels, std::vector<std::string>{""});
    EXPECT_TRUE(lines.Contains("Button tapped: "));

    // With the inbox gone there is nowhere to put a tap, yet the native caller still gets a
    // successful answer.
    inbox.reset();
    EXPECT_TRUE(callback->Invoke("onButtonTapped", {std::string("late")}).Ok()) << "a late tap is dropped quietly";
    EXPECT_EQ(labels.size(), 1u);
}

// The game may end while a box is open, or before the main thread has taken a tap; the
// person's answer then reaches nothing and nothing breaks.
TEST(DialogsAtShutdown, AnAnswerThatComesAfterTheGameHasEndedReachesNothing) {
    for (bool tapFirst : {true, false}) {
        // The native side and the flag are declared outside the inner block so that they outlive
        // the game run, and a late answer still finds both alive.
        NativePlugin native;
        bool called = false;
        {
            TestFolder folder;
            GameRun run(folder);
            PluginManager::Instance(run.engine)->ui()->showDialog("T", "Do you want to exit?", {"Yes", "No"},
                                                                   [&](const std::string&) { called = true; });
            native.person->Tap("Yes");
            // In the first round the tap has been made before the run ends, but no frame takes it.
            // In the second the run may end while the box is still open.
            if (tapFirst) native.pluginClass->WaitForDialogs();
        }
        EXPECT_EQ(PluginManager::Existing(), nullptr);
        // Waits for the box to finish before the flag is read; otherwise a late call could be
        // missed.
        native.pluginClass->WaitForDialogs();
        EXPECT_EQ(native.person->RequestCount(), 1u);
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
    // Two calls give two errors, so a failed lookup is reported again and not only the first time.
    EXPECT_EQ(run.log.Count("Native plugin: class not found: com.tovi.plugin.ToviPlugin"), 2u);
    EXPECT_FALSE(called);
}

}  // namespace
