#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/java_value.h"
#include "services/dialogs/dialog_callback.h"
#include "services/dialogs/native_plugin_manager.h"

namespace engine {
class Log;
}

namespace ToviPlugin {

class DialogInbox;

/// The thin bridge to the native plugin's alerts: each call finds the plugin object, wraps
/// the handler in a new DialogCallback and calls the plugin's method of the same name with
/// the arguments in order. A call the bridge refuses is logged as an Error.
class AndroidUI {
public:
    AndroidUI(engine::Log& log, std::shared_ptr<DialogInbox> inbox);

    void showDialog(const std::vector<std::string>& strings, DialogCallback::Handler handler);
    void showParentalDialog(const std::vector<std::string>& strings, DialogCallback::Handler handler);
    void showConsentDialog(const std::string& serviceUrl, const std::string& privacyUrl,
                           DialogCallback::Handler handler);
    void showConsentUpdateDialog(const std::string& url, const std::string& status, DialogCallback::Handler handler);

    NativePluginManager& Plugin() { return plugin; }

private:
    void Call(std::string_view method, android::JavaArgs args, DialogCallback::Handler handler);

    engine::Log& log;
    std::shared_ptr<DialogInbox> inbox;
    NativePluginManager plugin;
};

}  // namespace ToviPlugin
