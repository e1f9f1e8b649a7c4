/*
 * Shows dialogs by calling methods of a native Java plugin object. The public methods only pack
 * their arguments; Call finds the plugin instance, wraps the handler in a DialogCallback tied to
 * the shared inbox and makes the call.
 */
#include "services/dialogs/android_ui.h"

#include "platform/android/java_object.h"
#include "platform/engine/core/log.h"

namespace ToviPlugin {

AndroidUI::AndroidUI(engine::Log& log, std::shared_ptr<DialogInbox> inbox)
    : log(log), inbox(std::move(inbox)), plugin(log) {}

void AndroidUI::Call(std::string_view method, android::JavaArgs args, DialogCallback::Handler handler) {
    android::JavaObject* instance = plugin.PluginInstance();
    // Without an instance the handler is dropped uncalled, so a caller cannot count on an answer.
    if (!instance) return;
    std::shared_ptr<android::JavaProxy> callback = std::make_shared<DialogCallback>(inbox, std::move(handler));
    // The callback goes after the method's own arguments, so the Java side must take it as its
    // last parameter.
    args.emplace_back(std::in_place_type<std::shared_ptr<android::JavaProxy>>, std::move(callback));
    android::JavaResult result = instance->Call(method, std::move(args));
    if (!result.Ok()) log.Error("Native plugin: " + result.error);
}

void AndroidUI::showDialog(const std::vector<std::string>& strings, DialogCallback::Handler handler) {
    // The braces make the whole vector one argument, not one per string.
    Call("showDialog", {strings}, std::move(handler));
}

void AndroidUI::showParentalDialog(const std::vector<std::string>& strings, DialogCallback::Handler handler) {
    Call("showParentalDialog", {strings}, std::move(handler));
}

void AndroidUI::showConsentDialog(const std::string& serviceUrl, const std::string& privacyUrl,
                                  DialogCallback::Handler handler) {
    // Here the two strings are separate arguments, in this order.
    Call("showConsentDialog", {serviceUrl, privacyUrl}, std::move(handler));
}

void AndroidUI::showConsentUpdateDialog(const std::string& url, const std::string& status,
                                        DialogCallback::Handler handler) {
    Call("showConsentUpdateDialog", {url, status}, std::move(handler));
}

}  // namespace ToviPlugin
