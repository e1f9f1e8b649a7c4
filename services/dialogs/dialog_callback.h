#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/android/java_proxy.h"
#include "platform/android/native_class.h"

namespace engine {
class Log;
}

namespace ToviPlugin {

class DialogInbox;

/// The game's side of "com.tovi.plugin.AlertViewCallback": the native plugin calls its
/// "onButtonTapped" with the tapped label, on the plugin's own thread. That call only
/// posts the label to the inbox; the dialogs' per-frame step then calls onButtonTapped on
/// the main thread, which logs the tap and calls the handler. The plugin lets go of the
/// callback on its own thread too; the handler then goes back to the inbox, to be destroyed
/// on the main thread (or wherever the callback dies once the dialogs are gone).
class DialogCallback : public android::JavaProxy, public std::enable_shared_from_this<DialogCallback> {
public:
    static constexpr const char* INTERFACE = "com.tovi.plugin.AlertViewCallback";

    using Handler = std::function<void(const std::string&)>;

    DialogCallback(std::shared_ptr<DialogInbox> inbox, Handler alertHandler);
    ~DialogCallback() override;

    /// Receives the text of the tapped button; may be empty.
    Handler alertHandler;

    /// Main thread: writes "Button tapped: <btn>" to the log, then calls the handler.
    void onButtonTapped(const std::string& btn, engine::Log& log);

    /// Any thread: the native plugin's calls.
    android::JavaResult Invoke(std::string_view method, const android::JavaArgs& args) override;

private:
    std::weak_ptr<DialogInbox> inbox;
};

}  // namespace ToviPlugin
