/*
 * Tests the bridge through which game code calls native classes in Java style: a JavaClass handle
 * finds its class in the registry by name, and each call returns a JavaResult with a value or an
 * error. Alerts take a longer way: showDialog only queues a box, and PresentPendingDialogs or
 * WaitForDialogs later shows it through a presenter and reports the tapped label to the callback.
 * PersonPresenter answers from a plan, so taps are planned before boxes are shown. The registry is
 * shared by the whole process, so a plugin stays visible to other tests until it is unregistered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/android/game_player.h"
#include "platform/android/java_class.h"
#include "platform/android/java_object.h"
#include "platform/android/java_proxy.h"
#include "platform/android/java_registry.h"
#include "platform/native_plugin/sdl_dialog_presenter.h"
#include "platform/native_plugin/tovi_plugin.h"
#include "platform_android/person_presenter.h"
#include "platform_android/registered_plugin.h"

namespace {

using android::JavaArgs;
using android::JavaClass;
using android::JavaResult;
using testing_support::RegisteredPlugin;

/// Records what the native side reports, and on which thread.
class RecordingCallback : public android::JavaProxy {
public:
    RecordingCallback() : android::JavaProxy(native_plugin::ALERT_VIEW_CALLBACK) {}
    // Takes the first argument as the tapped label and stores, for example, "onButtonTapped:No". A
    // report without arguments would throw from at() rather than pass unnoticed.
    JavaResult Invoke(std::string_view method, const JavaArgs& args) override {
        std::lock_guard lock(mutex);
        calls.push_back(std::string(method) + ":" + std::get<std::string>(args.at(0)));
        thread = std::this_thread::get_id();
        return {};
    }
    // Returns a copy made under the lock, so the caller can compare it while other threads still
    // report.
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
    // Holds the thread of the last report only. It is read without the mutex, so read it when no
    // more reports can come.
    std::thread::id thread;

private:
    std::mutex mutex;
    std::vector<std::string> calls;
};

TEST(JavaBridge, AClassThatIsNotRegisteredFailsEveryCallWithClassNotFound) {
    JavaClass missing("com.example.Missing");
    EXPECT_FALSE(missing.IsValid());
    // Reading, writing and calling all put the failure into the result, so a caller must look
    // there for it.
    for (const JavaResult& r : {missing.GetStatic("x"), missing.SetStatic("x", 1), missing.CallStatic("m")})
        EXPECT_EQ(r.error, "Class not found: com.example.Missing");
}

TEST(JavaBridge, ThePlayerPublishesOneActivityForTheWholeRun) {
    JavaClass player(android::GAME_PLAYER_CLASS);
    ASSERT_TRUE(player.IsValid());
    auto first = android::AsObject(player.GetStatic("currentActivity"));
    // Looked up through a fresh handle, to show that the activity belongs to the class and not to
    // one handle.
    auto second = android::AsObject(JavaClass(android::GAME_PLAYER_CLASS).GetStatic("currentActivity"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->ClassName(), "android.app.Activity");
    EXPECT_FALSE(player.GetStatic("somethingElse").Ok());
}

TEST(JavaBridge, AHandleKeepsTheClassItFoundWhenTheRegistryReplacesIt) {
    RegisteredPlugin first;
    // Made between the two registrations: it keeps the first class although the second has taken
    // over the name, so the call below is counted 1 on the first and 0 on the second.
    JavaClass handle(native_plugin::TOVI_PLUGIN_CLASS);
    RegisteredPlugin second;
    ASSERT_TRUE(handle.CallStatic("getInstance").Ok());
    EXPECT_EQ(first.pluginClass->GetInstanceCallCount(), 1);
    EXPECT_EQ(second.pluginClass->GetInstanceCallCount(), 0);
}

TEST(ToviPluginNative, GetInstanceHandsOutOneObjectAndMainActivityKeepsWhatItIsGiven) {
    RegisteredPlugin native;
    JavaClass handle(native_plugin::TOVI_PLUGIN_CLASS);
    auto a = android::AsObject(handle.CallStatic("getInstance"));
    auto b = android::AsObject(handle.CallStatic("getInstance"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->ClassName(), native_plugin::TOVI_PLUGIN_CLASS);
    // Counts the calls, not the objects: two calls gave the same object.
    EXPECT_EQ(native.pluginClass->GetInstanceCallCount(), 2);
    EXPECT_FALSE(handle.CallStatic("getInstance", {1}).Ok()) << "getInstance takes no arguments";

    ASSERT_TRUE(handle.SetStatic("mainActivity", std::string("activity")).Ok());
    EXPECT_EQ(std::get<std::string>(handle.GetStatic("mainActivity").value), "activity");
}

// Asks the registry anew on each call, so it reaches the plugin registered at that moment. One
// must be registered.
std::shared_ptr<android::JavaObject> PluginObject() {
    return android::AsObject(JavaClass(native_plugin::TOVI_PLUGIN_CLASS).CallStatic("getInstance"));
}

// Stands for a window: the presenter only passes it on.
SDL_Window* FakeWindow() {
    // Static, so that every call gives the same non-null address and parents can be compared. The
    // pointer must never reach code that uses it as a window.
    static int window = 0;
    return reinterpret_cast<SDL_Window*>(&window);
}

TEST(ToviPluginNative, AnAlertWaitsUntilShownOnTheCallingThreadWithItsParentAndReportsTheTapThere) {
    RegisteredPlugin native;
    auto& person = native.person;
    auto& pluginClass = native.pluginClass;
    auto callback = std::make_shared<RecordingCallback>();

    // The array holds the title, the message and then the button labels; the callback comes as a
    // second argument.
    JavaResult shown =
        PluginObject()->Call("showDialog", {std::vector<std::string>{"Title", "Message", "Yes", "No"}, callback});
    ASSERT_TRUE(shown.Ok()) << shown.error;
    EXPECT_EQ(person->RequestCount(), 0u) << "queued, not shown from inside the call";
    EXPECT_TRUE(pluginClass->HasPendingDialogs());

    // Planned before the box is shown, because the presenter answers at once and closes a box that
    // finds no plan.
    person->Tap("No");
    pluginClass->PresentPendingDialogs(FakeWindow());
    EXPECT_FALSE(pluginClass->HasPendingDialogs());
    testing_support::PersonPresenter::Shown box = person->Box(1);
    EXPECT_EQ(box.request.title, "Title");
    EXPECT_EQ(box.request.message, "Message");
    EXPECT_EQ(box.request.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(box.parent, FakeWindow());
    // The box and its report must both stay on the thread that called PresentPendingDialogs, since
    // nothing hands them over to another.
    EXPECT_EQ(box.thread, std::this_thread::get_id());
    EXPECT_EQ(callback->Calls(), std::vector<std::string>{"onButtonTapped:No"});
    EXPECT_EQ(callback->thread, std::this_thread::get_id());

    pluginClass->PresentPendingDialogs(FakeWindow());
    EXPECT_EQ(person->RequestCount(), 1u) << "a box is shown once";
}

TEST(ToviPluginNative, ABoxClosedWithoutAChoiceReportsNothingAndWaitForDialogsShowsWithoutParent) {
    RegisteredPlugin native;
    auto callback = std::make_shared<RecordingCallback>();
    ASSERT_TRUE(PluginObject()->Call("showDialog", {std::vector<std::string>{"T", "M", "OK"}, callback}).Ok());
    // A closed box gives an answer without a button, so there is no label to report and the
    // callback is not called.
    native.person->Close();
    native.pluginClass->WaitForDialogs();
    ASSERT_EQ(native.person->RequestCount(), 1u);
    // WaitForDialogs takes no window, so its boxes have no parent.
    EXPECT_EQ(native.person->Box(1).parent, nullptr);
    EXPECT_TRUE(callback->Calls().empty());
}

TEST(ToviPluginNative, ConsentAlertsOfferTheirButtonsAndNameBothAddresses) {
    RegisteredPlugin native;
    auto& person = native.person;
    auto plugin = PluginObject();
    auto callback = std::make_shared<RecordingCallback>();

    ASSERT_TRUE(plugin->Call("showConsentDialog", {std::string("https://t.example"), std::string("https://p.example"),
                                                   callback})
                    .Ok());
    ASSERT_TRUE(
        plugin->Call("showConsentUpdateDialog", {std::string("https://u.example"), std::string("updated"), callback})
            .Ok());
    // Plans are used up in the order the boxes appear. With these two lines swapped, neither label
    // would match its box, both boxes would count as closed and nothing would be reported.
    person->Tap("Agree");
    person->Tap("OK");
    native.pluginClass->WaitForDialogs();

    auto consent = person->Request(1);
    EXPECT_NE(consent.message.find("https://t.example"), std::string::npos);
    EXPECT_LT(consent.message.find("https://t.example"), consent.message.find("https://p.example"));
    EXPECT_EQ(consent.buttons, (std::vector<std::string>{"Agree", "Disagree"}));
    auto update = person->Request(2);
    EXPECT_NE(update.message.find("updated"), std::string::npos);
    EXPECT_NE(update.message.find("https://u.example"), std::string::npos);
    EXPECT_EQ(update.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(callback->Calls(), (std::vector<std::string>{"onButtonTapped:Agree", "onButtonTapped:OK"}))
        << "boxes are shown, and answered, in the order they were asked for";
}

/// Asks for another box from inside its answer, as a handler that follows one question
/// with the next would.
class AskingAgainCallback : public RecordingCallback {
public:
    // The base call records the tap and releases its mutex before the plugin is called again. asks
    // drops from 1 to 0, so only the first answer asks for another box; that box reports to next,
    // a plain recorder, which ends the chain after two.
    JavaResult Invoke(std::string_view method, const JavaArgs& args) override {
        RecordingCallback::Invoke(method, args);
        if (asks-- > 0) return PluginObject()->Call("showDialog", {std::vector<std::string>{"Again", "M", "OK"}, next});
        return {};
    }
    int asks = 1;
    std::shared_ptr<RecordingCallback> next = std::make_shared<RecordingCallback>();
};

TEST(ToviPluginNative, ABoxAskedForWhileBoxesAreShownWaitsForTheNextTurn) {
    RegisteredPlugin native;
    auto callback = std::make_shared<AskingAgainCallback>();
    ASSERT_TRUE(PluginObject()->Call("showDialog", {std::vector<std::string>{"First", "M", "OK"}, callback}).Ok());
    native.person->Tap("OK");
    native.person->Tap("OK");
    // Shows only what was waiting when the turn began. The box asked for by the callback stays
    // queued; if it were taken in the same turn, a callback that asks again each time would keep
    // this call from returning.
    native.pluginClass->WaitForDialogs();
    EXPECT_EQ(native.person->RequestCount(), 1u);
    EXPECT_TRUE(native.pluginClass->HasPendingDialogs());
    native.pluginClass->WaitForDialogs();
    ASSERT_EQ(native.person->RequestCount(), 2u);
    EXPECT_EQ(native.person->Request(2).title, "Again");
    EXPECT_EQ(callback->next->Calls(), std::vector<std::string>{"onButtonTapped:OK"});
}

TEST(ToviPluginNative, AlertsAskedForOnOtherThreadsAreAllShownOnTheThreadThatShowsThem) {
    RegisteredPlugin native;
    constexpr int THREADS = 4, EACH = 25;
    auto callback = std::make_shared<RecordingCallback>();
    std::vector<std::thread> askers;
    for (int t = 0; t < THREADS; ++t) {
        // Capturing by reference holds because the threads are joined before the captured
        // variables go away.
        askers.emplace_back([&] {
            auto plugin = PluginObject();
            for (int i = 0; i < EACH; ++i) plugin->Call("showDialog", {std::vector<std::string>{"T", "M", "OK"}, callback});
        });
    }
    // After the join all 4 x 25 = 100 boxes are queued, so the single turn below must show every
    // one of them.
    for (auto& asker : askers) asker.join();
    for (int i = 0; i < THREADS * EACH; ++i) native.person->Tap("OK");
    native.pluginClass->WaitForDialogs();
    ASSERT_EQ(native.person->RequestCount(), static_cast<size_t>(THREADS * EACH));
    // Box numbers start at 1, and asking for box 0 would fail the test.
    for (size_t i = 1; i <= native.person->RequestCount(); ++i)
        EXPECT_EQ(native.person->Box(i).thread, std::this_thread::get_id());
    EXPECT_EQ(callback->Calls().size(), static_cast<size_t>(THREADS * EACH));
}

TEST(ToviPluginNative, TheFreeFunctionsReachWhicheverPluginIsRegisteredAndNothingWithoutOne) {
    {
        RegisteredPlugin native;
        auto callback = std::make_shared<RecordingCallback>();
        EXPECT_FALSE(native_plugin::HasPendingDialogs());
        ASSERT_TRUE(PluginObject()->Call("showDialog", {std::vector<std::string>{"T", "M", "OK"}, callback}).Ok());
        EXPECT_TRUE(native_plugin::HasPendingDialogs());
        native.person->Tap("OK");
        native_plugin::PresentPendingDialogs(FakeWindow());
        EXPECT_FALSE(native_plugin::HasPendingDialogs());
        EXPECT_EQ(native.person->Box(1).parent, FakeWindow());
        EXPECT_EQ(callback->Calls(), std::vector<std::string>{"onButtonTapped:OK"});

        // No tap is planned for this box: it is meant to be dropped, and the count staying at 1
        // proves that it was.
        ASSERT_TRUE(PluginObject()->Call("showDialog", {std::vector<std::string>{"T", "M", "OK"}, callback}).Ok());
        native_plugin::DropPendingDialogs();
        EXPECT_FALSE(native_plugin::HasPendingDialogs());
        native_plugin::PresentPendingDialogs(FakeWindow());
        EXPECT_EQ(native.person->RequestCount(), 1u) << "a dropped box is never shown";
    }
    // The plugin's registration ended with the block. From here on the free functions find no
    // plugin and must do nothing, even when given a null window.
    EXPECT_FALSE(native_plugin::HasPendingDialogs());
    native_plugin::PresentPendingDialogs(nullptr);
    native_plugin::DropPendingDialogs();
}

TEST(ToviPluginNative, CallsWithWrongArgumentsOrUnknownMethodsAreRefused) {
    RegisteredPlugin native;
    auto& person = native.person;
    auto plugin = android::AsObject(JavaClass(native_plugin::TOVI_PLUGIN_CLASS).CallStatic("getInstance"));
    auto callback = std::make_shared<RecordingCallback>();
    struct Case {
        const char* method;
        JavaArgs args;
    };
    // Each case breaks one thing: too few strings, no callback, plain text instead of an array,
    // one address instead of two, a number instead of text, and a method name the plugin does not
    // have.
    const std::vector<Case> cases = {
        {"showDialog", {std::vector<std::string>{"only a title"}, callback}},
        {"showDialog", {std::vector<std::string>{"T", "M", "OK"}}},
        {"showDialog", {std::string("not an array"), callback}},
        {"showConsentDialog", {std::string("https://t.example"), callback}},
        {"showConsentUpdateDialog", {1, std::string("status"), callback}},
        {"launchRockets", {}},
    };
    for (const Case& c : cases) EXPECT_FALSE(plugin->Call(c.method, c.args).Ok()) << c.method;
    EXPECT_EQ(person->RequestCount(), 0u);
}

/// A callback that opens a class when it is let go, as a game-side callback handing its
/// handler back through the bridge would.
class LookingUpCallback : public RecordingCallback {
public:
    // The counter is not owned and is used in the destructor, so it must outlive the callback.
    explicit LookingUpCallback(std::atomic<int>* foundPlayer) : foundPlayer(foundPlayer) {}
    ~LookingUpCallback() override {
        // This lookup needs the registry, so the last reference to the callback must not be
        // dropped while the registry's lock is held. The counter rises only when the lookup
        // succeeds.
        if (JavaClass(android::GAME_PLAYER_CLASS).IsValid()) foundPlayer->fetch_add(1);
    }
    std::atomic<int>* foundPlayer;
};

// The game may end with boxes asked for and not yet shown. They are dropped, never shown
// and never answered, their callbacks let go; forgetting the class does not wait for anyone.
TEST(JavaBridge, UnregisteringAPluginWithBoxesWaitingDropsThemAndLeavesTheRegistryUsable) {
    auto person = std::make_shared<testing_support::PersonPresenter>();
    // Only a weak pointer is kept, and the returned strong one ends with this statement. The test
    // therefore does not keep the class alive, and its expiry below shows that unregistering let
    // it go.
    std::weak_ptr<native_plugin::ToviPluginClass> pluginClass = native_plugin::RegisterToviPlugin(person);
    std::atomic<int> foundPlayer{0};
    std::weak_ptr<RecordingCallback> callback;
    {
        // Lives in an inner block so that the plugin object is gone before Unregister and cannot
        // keep the class or its queue alive.
        auto plugin = PluginObject();
        for (int i = 0; i < 2; ++i) {
            auto made = std::make_shared<LookingUpCallback>(&foundPlayer);
            // Overwritten on each pass, so it watches the second callback only; foundPlayer
            // reaching 2 accounts for both.
            callback = made;
            ASSERT_TRUE(plugin->Call("showDialog", {std::vector<std::string>{"T", "M", "OK"}, made}).Ok());
        }
    }
    // A tap is ready, so a box shown by mistake would be answered and counted instead of going
    // unnoticed.
    person->Tap("OK");
    EXPECT_TRUE(android::JavaRegistry::Instance().Unregister(native_plugin::TOVI_PLUGIN_CLASS));
    EXPECT_TRUE(pluginClass.expired());
    EXPECT_TRUE(callback.expired());
    EXPECT_EQ(foundPlayer.load(), 2) << "the callbacks were let go after the registry's lock";
    EXPECT_EQ(person->RequestCount(), 0u);
    EXPECT_FALSE(JavaClass(native_plugin::TOVI_PLUGIN_CLASS).IsValid());
}

// Without a display SDL cannot show a box; the presenter must say so at once rather than
// wait for an answer that cannot come.
TEST(SdlDialogPresenter, WithoutADisplayReportsFailureAndReturns) {
    // Without these variables SDL finds neither an X11 nor a Wayland display. The change holds for
    // the whole process, and so for tests that run later too.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    native_plugin::SdlDialogPresenter presenter;
    native_plugin::DialogAnswer answer = presenter.Present({"Title", "Message", {"Yes", "No"}}, nullptr);
    EXPECT_FALSE(answer.Shown());
    // The error text is what tells a failed box from one closed without a choice, since neither
    // has a button.
    EXPECT_FALSE(answer.error.empty());
    EXPECT_FALSE(answer.button.has_value());

    EXPECT_FALSE(presenter.Present({"Title", "Message", {}}, nullptr).Shown()) << "a box needs a button";
}

TEST(SdlDialogPresenter, ThroughThePluginAFailedBoxReportsNoTap) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Registered without a presenter of its own, so the box goes to the SDL one, which fails here
    // for want of a display.
    auto pluginClass = native_plugin::RegisterToviPlugin();
    auto plugin = android::AsObject(JavaClass(native_plugin::TOVI_PLUGIN_CLASS).CallStatic("getInstance"));
    auto callback = std::make_shared<RecordingCallback>();
    ASSERT_TRUE(plugin->Call("showDialog", {std::vector<std::string>{"T", "M", "Yes", "No"}, callback}).Ok());
    pluginClass->WaitForDialogs();
    // The failure stays on the native side: the callback hears of taps only, and a game waiting
    // for one gets no report.
    EXPECT_TRUE(callback->Calls().empty());
    // Registered by hand and therefore removed by hand; otherwise later tests would still find
    // this plugin.
    android::JavaRegistry::Instance().Unregister(native_plugin::TOVI_PLUGIN_CLASS);
}

}  // namespace
