/*
 * Answers the Java-style calls made on the plugin class and its single object, and separates
 * asking for a message box from showing it. An alert call checks its arguments, builds a request
 * and queues it with its callback; a later PresentPendingDialogs takes the whole queue, shows the
 * boxes in order and reports each tapped label. One mutex guards the queue, the activity value and
 * the plugin object. The free functions at the end reach whichever class the registry holds and do
 * nothing without one.
 */
#include "platform/native_plugin/tovi_plugin.h"

#include <SDL.h>

#include "platform/android/java_object.h"
#include "platform/android/java_proxy.h"
#include "platform/android/java_registry.h"
#include "platform/native_plugin/sdl_dialog_presenter.h"

namespace native_plugin {

using android::JavaArgs;
using android::JavaResult;
using android::JavaValue;

namespace {

// A missing argument and one of another type both give null, so callers need a single test. The
// pointer refers into `args` and lasts no longer than it.
const std::string* StringArg(const JavaArgs& args, size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

// Null also covers an empty proxy and one made for another interface, so a non-null result can be
// invoked as an alert callback.
std::shared_ptr<android::JavaProxy> CallbackArg(const JavaArgs& args, size_t i) {
    if (i >= args.size()) return nullptr;
    auto* proxy = std::get_if<std::shared_ptr<android::JavaProxy>>(&args[i]);
    if (!proxy || !*proxy || (*proxy)->InterfaceName() != ALERT_VIEW_CALLBACK) return nullptr;
    return *proxy;
}

JavaResult WrongArguments(std::string_view method) {
    return JavaResult::Fail("Wrong arguments for " + std::string(TOVI_PLUGIN_CLASS) + "." + std::string(method));
}

}  // namespace

/// The one plugin object that "getInstance" hands out.
class ToviPluginClass::Plugin : public android::NativeObject {
public:
    // The class keeps this object alive through `instance`, so a strong pointer back would form a
    // cycle and neither would ever be freed.
    explicit Plugin(std::weak_ptr<ToviPluginClass> owner) : owner(std::move(owner)) {}

    const std::string& JavaClassName() const override {
        static const std::string className = TOVI_PLUGIN_CLASS;
        return className;
    }

    JavaResult CallMethod(std::string_view method, const JavaArgs& args) override {
        // Locking keeps the class alive until the call returns. A caller may still hold the plugin
        // object after the class is gone, and then gets a failure.
        std::shared_ptr<ToviPluginClass> pluginClass = owner.lock();
        if (!pluginClass) return JavaResult::Fail(std::string(TOVI_PLUGIN_CLASS) + " has been unloaded");
        return pluginClass->CallPluginMethod(method, args);
    }

private:
    std::weak_ptr<ToviPluginClass> owner;
};

JavaResult ToviPluginClass::CallPluginMethod(std::string_view method, const JavaArgs& args) {
    if (method == "showDialog" || method == "showParentalDialog") {
        auto* strings = args.empty() ? nullptr : std::get_if<std::vector<std::string>>(&args[0]);
        auto callback = CallbackArg(args, 1);
        // Exactly two arguments pass, the first with at least a title and a message. Two strings
        // alone are accepted and queue a request without buttons, which SdlDialogPresenter answers
        // with an error.
        if (!strings || strings->size() < 2 || !callback || args.size() != 2) return WrongArguments(method);
        // For {"Quit", "Are you sure?", "Yes", "No"} the title is "Quit", the message "Are you
        // sure?" and the labels are "Yes" and "No".
        DialogRequest request{(*strings)[0], (*strings)[1], {strings->begin() + 2, strings->end()}};
        Show(std::move(request), std::move(callback));
        return {};
    }
    if (method == "showConsentDialog" || method == "showConsentUpdateDialog") {
        const std::string* first = StringArg(args, 0);
        const std::string* second = StringArg(args, 1);
        auto callback = CallbackArg(args, 2);
        if (!first || !second || !callback || args.size() != 3) return WrongArguments(method);
        DialogRequest request;
        if (method == "showConsentDialog") {
            request.title = "Privacy and terms";
            request.message = "Please read and accept our terms of service (" + *first + ") and privacy policy (" +
                              *second + ").";
            request.buttons = {CONSENT_AGREE, CONSENT_DISAGREE};
        } else {
            request.title = "Privacy and terms";
            // The second argument comes first in the text, with the first on a line of its own
            // below it.
            request.message = *second + "\n" + *first;
            request.buttons = {CONSENT_UPDATE_OK};
        }
        Show(std::move(request), std::move(callback));
        return {};
    }
    if (method == "loadWebView" || method == "displayWebView" || method == "closeWebView" ||
        method == "showBrowserView" || method == "closeBrowserView")
        return webView.CallMethod(method, args);
    return JavaResult::Fail(android::NoSuchMember("method", method, name));
}

ToviPluginClass::ToviPluginClass(std::shared_ptr<DialogPresenter> presenter) : presenter(std::move(presenter)) {}

ToviPluginClass::~ToviPluginClass() { DropPendingDialogs(); }

JavaResult ToviPluginClass::GetStaticField(std::string_view field) {
    // MainActivity takes the mutex itself, and the mutex is not recursive, so it must not be held
    // here.
    if (field == "mainActivity") return JavaResult{MainActivity(), {}};
    return NativeClass::GetStaticField(field);
}

JavaResult ToviPluginClass::SetStaticField(std::string_view field, const JavaValue& value) {
    if (field != "mainActivity") return NativeClass::SetStaticField(field, value);
    std::lock_guard lock(mutex);
    mainActivity = value;
    return {};
}

JavaResult ToviPluginClass::CallStaticMethod(std::string_view method, const JavaArgs& args) {
    if (method != "getInstance") return NativeClass::CallStaticMethod(method, args);
    if (!args.empty()) return WrongArguments(method);
    // Counted only once the arguments have passed; the counter is atomic and needs no lock.
    getInstanceCalls.fetch_add(1);
    std::lock_guard lock(mutex);
    // An empty value means the object has not been made yet. Testing and filling it under the lock
    // gives racing first callers the same object. The class must be owned by a shared_ptr by now,
    // or weak_from_this would be empty and every method call would fail.
    if (std::holds_alternative<std::monostate>(instance))
        instance = std::make_shared<android::JavaObject>(std::make_shared<Plugin>(weak_from_this()));
    return JavaResult{instance, {}};
}

JavaValue ToviPluginClass::MainActivity() const {
    std::lock_guard lock(mutex);
    return mainActivity;
}

void ToviPluginClass::Show(DialogRequest request, std::shared_ptr<android::JavaProxy> callback) {
    // Only queues, so the Java call returns success before anyone has seen the box.
    std::lock_guard lock(mutex);
    pending.push_back(Dialog{std::move(request), std::move(callback)});
}

bool ToviPluginClass::HasPendingDialogs() const {
    std::lock_guard lock(mutex);
    return !pending.empty();
}

void ToviPluginClass::PresentPendingDialogs(SDL_Window* parent) {
    std::vector<Dialog> shown;
    {
        std::lock_guard lock(mutex);
        // Taking the whole queue leaves `pending` empty: a box queued by a callback waits for the
        // next call, and DropPendingDialogs no longer reaches the boxes taken here.
        shown.swap(pending);
    }
    // Not under the lock: a box stays open for as long as the person takes, and an answer
    // may queue the next box.
    for (Dialog& dialog : shown) {
        DialogAnswer answer = presenter->Present(dialog.request, parent);
        if (!answer.Shown()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: the alert '%s' could not be shown: %s", TOVI_PLUGIN_CLASS,
                         dialog.request.title.c_str(), answer.error.c_str());
        } else if (answer.button && *answer.button < dialog.request.buttons.size()) {
            // The index is checked above because any presenter may supply it. The callback gets
            // the label, not the index, so two buttons with equal labels look the same to it.
            dialog.callback->Invoke("onButtonTapped", JavaArgs{dialog.request.buttons[*answer.button]});
        }
        // Let go of each callback once its box is done, so that its handler is handed back
        // before the next box opens.
        dialog.callback.reset();
    }
}

size_t ToviPluginClass::DropPendingDialogs() {
    // Declared outside the locked block, so the callbacks are released after the mutex is, and
    // whatever their destruction runs can take it again.
    std::vector<Dialog> dropped;
    {
        std::lock_guard lock(mutex);
        dropped.swap(pending);
    }
    return dropped.size();
}

namespace {

// A weak pointer, so remembering the class here does not prolong its life.
std::weak_ptr<ToviPluginClass>& LastRegistered() {
    static std::weak_ptr<ToviPluginClass> last;
    return last;
}

}  // namespace

std::shared_ptr<ToviPluginClass> RegisterToviPlugin(std::shared_ptr<DialogPresenter> presenter) {
    // From here on the presenter is never null, which PresentPendingDialogs relies on.
    if (!presenter) presenter = std::make_shared<SdlDialogPresenter>();
    auto pluginClass = std::make_shared<ToviPluginClass>(std::move(presenter));
    android::JavaRegistry::Instance().Register(pluginClass);
    LastRegistered() = pluginClass;
    return pluginClass;
}

std::shared_ptr<ToviPluginClass> LastRegisteredToviPlugin() { return LastRegistered().lock(); }

namespace {

std::shared_ptr<ToviPluginClass> Registered() {
    // The cast gives null when the class registered under this name is of another type, and the
    // functions below then do nothing.
    return std::dynamic_pointer_cast<ToviPluginClass>(android::JavaRegistry::Instance().Find(TOVI_PLUGIN_CLASS));
}

}  // namespace

bool HasPendingDialogs() {
    // The local shared pointer keeps the class alive during the call, even if another is
    // registered meanwhile.
    std::shared_ptr<ToviPluginClass> pluginClass = Registered();
    return pluginClass && pluginClass->HasPendingDialogs();
}

void PresentPendingDialogs(SDL_Window* parent) {
    if (std::shared_ptr<ToviPluginClass> pluginClass = Registered()) pluginClass->PresentPendingDialogs(parent);
}

void DropPendingDialogs() {
    if (std::shared_ptr<ToviPluginClass> pluginClass = Registered()) pluginClass->DropPendingDialogs();
}

}  // namespace native_plugin
