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
    JavaResult Invoke(std::string_view method, const JavaArgs& args) override {
        std::lock_guard lock(mutex);
        calls.push_back(std::string(method) + ":" + std::get<std::string>(args.at(0)));
        thread = std::this_thread::get_id();
        return {};
    }
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::thread::id thread;

private:
    std::mutex mutex;
    std::vector<std::string> calls;
};

TEST(JavaBridge, AClassThatIsNotRegisteredFailsEveryCallWithClassNotFound) {
    JavaClass missing("com.example.Missing");
    EXPECT_FALSE(missing.IsValid());
    for (const JavaResult& r : {missing.GetStatic("x"), missing.SetStatic("x", 1), missing.CallStatic("m")})
        EXPECT_EQ(r.error, "Class not found: com.example.Missing");
}

TEST(JavaBridge, ThePlayerPublishesOneActivityForTheWholeRun) {
    JavaClass player(android::GAME_PLAYER_CLASS);
    ASSERT_TRUE(player.IsValid());
    auto first = android::AsObject(player.GetStatic("currentActivity"));
    auto second = android::AsObject(JavaClass(android::GAME_PLAYER_CLASS).GetStatic("currentActivity"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->ClassName(), "android.app.Activity");
    EXPECT_FALSE(player.GetStatic("somethingElse").Ok());
}

TEST(JavaBridge, AHandleKeepsTheClassItFoundWhenTheRegistryReplacesIt) {
    RegisteredPlugin first;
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
    EXPECT_EQ(native.pluginClass->GetInstanceCallCount(), 2);
    EXPECT_FALSE(handle.CallStatic("getInstance", {1}).Ok()) << "getInstance takes no arguments";

    ASSERT_TRUE(handle.SetStatic("mainActivity", std::string("activity")).Ok());
    EXPECT_EQ(std::get<std::string>(handle.GetStatic("mainActivity").value), "activity");
}

TEST(ToviPluginNative, ShowDialogReportsTheTappedLabelFromItsOwnThread) {
    RegisteredPlugin native;
    auto& person = native.person;
    auto& pluginClass = native.pluginClass;
    auto plugin = android::AsObject(JavaClass(native_plugin::TOVI_PLUGIN_CLASS).CallStatic("getInstance"));
    auto callback = std::make_shared<RecordingCallback>();

    JavaResult shown = plugin->Call("showDialog", {std::vector<std::string>{"Title", "Message", "Yes", "No"}, callback});
    ASSERT_TRUE(shown.Ok()) << shown.error;
    native_plugin::DialogRequest request = person->WaitForRequest();
    EXPECT_EQ(request.title, "Title");
    EXPECT_EQ(request.message, "Message");
    EXPECT_EQ(request.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_TRUE(callback->Calls().empty()) << "nothing is reported before the person taps";

    person->Tap("No");
    pluginClass->WaitForDialogs();
    EXPECT_EQ(callback->Calls(), std::vector<std::string>{"onButtonTapped:No"});
    EXPECT_NE(callback->thread, std::this_thread::get_id());
}

TEST(ToviPluginNative, ABoxClosedWithoutAChoiceReportsNothing) {
    RegisteredPlugin native;
    auto& person = native.person;
    auto& pluginClass = native.pluginClass;
    auto plugin = android::AsObject(JavaClass(native_plugin::TOVI_PLUGIN_CLASS).CallStatic("getInstance"));
    auto callback = std::make_shared<RecordingCallback>();
    ASSERT_TRUE(plugin->Call("showDialog", {std::vector<std::string>{"T", "M", "OK"}, callback}).Ok());
    person->WaitForRequest();
    person->Close();
    pluginClass->WaitForDialogs();
    EXPECT_TRUE(callback->Calls().empty());
}

TEST(ToviPluginNative, ConsentAlertsOfferTheirButtonsAndNameBothAddresses) {
    RegisteredPlugin native;
    auto& person = native.person;
    auto& pluginClass = native.pluginClass;
    auto plugin = android::AsObject(JavaClass(native_plugin::TOVI_PLUGIN_CLASS).CallStatic("getInstance"));
    auto callback = std::make_shared<RecordingCallback>();

    ASSERT_TRUE(plugin->Call("showConsentDialog", {std::string("https://t.example"), std::string("https://p.example"),
                                                   callback})
                    .Ok());
    auto consent = person->WaitForRequest(1);
    EXPECT_NE(consent.message.find("https://t.example"), std::string::npos);
    EXPECT_LT(consent.message.find("https://t.example"), consent.message.find("https://p.example"));
    EXPECT_EQ(consent.buttons, (std::vector<std::string>{"Agree", "Disagree"}));
    person->Tap("Agree");

    ASSERT_TRUE(
        plugin->Call("showConsentUpdateDialog", {std::string("https://u.example"), std::string("updated"), callback})
            .Ok());
    auto update = person->WaitForRequest(2);
    EXPECT_NE(update.message.find("updated"), std::string::npos);
    person->Tap("OK");
    pluginClass->WaitForDialogs();
    // Each box reports from its own thread: the two may arrive in either order.
    std::vector<std::string> calls = callback->Calls();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"onButtonTapped:Agree", "onButtonTapped:OK"}));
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

/// A box whose answer makes the plugin open another class, as a plugin calling back into
/// the bridge from its own thread would.
class LookingUpPresenter : public testing_support::PersonPresenter {
public:
    native_plugin::DialogAnswer Present(const native_plugin::DialogRequest& request) override {
        native_plugin::DialogAnswer answer = PersonPresenter::Present(request);
        foundPlayer = JavaClass(android::GAME_PLAYER_CLASS).IsValid();
        return answer;
    }
    std::atomic<bool> foundPlayer{false};
};

// Forgetting a class waits for its open boxes; the registry must stay usable meanwhile.
TEST(JavaBridge, UnregisteringAPluginWithABoxOpenLeavesTheRegistryToItsThreads) {
    auto person = std::make_shared<LookingUpPresenter>();
    native_plugin::RegisterToviPlugin(person);
    auto plugin = android::AsObject(JavaClass(native_plugin::TOVI_PLUGIN_CLASS).CallStatic("getInstance"));
    ASSERT_TRUE(plugin->Call("showDialog", {std::vector<std::string>{"T", "M", "OK"}, std::make_shared<RecordingCallback>()}).Ok());
    plugin.reset();
    person->WaitForRequest();
    // The answer comes while Unregister is waiting for the box.
    std::thread answer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        person->Tap("OK");
    });
    EXPECT_TRUE(android::JavaRegistry::Instance().Unregister(native_plugin::TOVI_PLUGIN_CLASS));
    answer.join();
    EXPECT_TRUE(person->foundPlayer);
    EXPECT_FALSE(JavaClass(native_plugin::TOVI_PLUGIN_CLASS).IsValid());
}

// Without a display SDL cannot show a box; the presenter must say so at once rather than
// wait for an answer that cannot come.
TEST(SdlDialogPresenter, WithoutADisplayReportsFailureAndReturns) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    native_plugin::SdlDialogPresenter presenter;
    native_plugin::DialogAnswer answer = presenter.Present({"Title", "Message", {"Yes", "No"}});
    EXPECT_FALSE(answer.Shown());
    EXPECT_FALSE(answer.error.empty());
    EXPECT_FALSE(answer.button.has_value());

    EXPECT_FALSE(presenter.Present({"Title", "Message", {}}).Shown()) << "a box needs a button";
}

TEST(SdlDialogPresenter, ThroughThePluginAFailedBoxReportsNoTap) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    auto pluginClass = native_plugin::RegisterToviPlugin();
    auto plugin = android::AsObject(JavaClass(native_plugin::TOVI_PLUGIN_CLASS).CallStatic("getInstance"));
    auto callback = std::make_shared<RecordingCallback>();
    ASSERT_TRUE(plugin->Call("showDialog", {std::vector<std::string>{"T", "M", "Yes", "No"}, callback}).Ok());
    pluginClass->WaitForDialogs();
    EXPECT_TRUE(callback->Calls().empty());
    android::JavaRegistry::Instance().Unregister(native_plugin::TOVI_PLUGIN_CLASS);
}

}  // namespace
