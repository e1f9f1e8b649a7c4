/*
 * Turns the plugin's untyped call into a queued tap. Invoke runs no game code: it checks the
 * method name and the arguments, then posts the label; the handler runs later, when onButtonTapped
 * is called. The inbox is held weakly, so a callback that the plugin still keeps does not prolong
 * the inbox's life.
 */
#include "services/dialogs/dialog_callback.h"

#include "platform/engine/core/log.h"
#include "services/dialogs/dialog_inbox.h"

namespace ToviPlugin {

DialogCallback::DialogCallback(std::shared_ptr<DialogInbox> inbox, Handler alertHandler)
    : android::JavaProxy(INTERFACE), alertHandler(std::move(alertHandler)), inbox(std::move(inbox)) {}

DialogCallback::~DialogCallback() {
    if (!alertHandler) return;
    // A queued tap holds a shared_ptr to its callback, so this cannot run while one of its taps is
    // still waiting.
    if (auto target = inbox.lock()) target->Release(std::move(alertHandler));
}

void DialogCallback::onButtonTapped(const std::string& btn, engine::Log& log) {
    log.Info("Button tapped: " + btn);
    if (alertHandler) alertHandler(btn);
}

android::JavaResult DialogCallback::Invoke(std::string_view method, const android::JavaArgs& args) {
    if (method != "onButtonTapped") return android::JavaResult::Fail(android::NoSuchMember("method", method, INTERFACE));
    // The size is tested first, so args[0] is not read from an empty list; null stands for a wrong
    // count as well as for a value that is not a string.
    const std::string* btn = args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
    if (!btn) return android::JavaResult::Fail("Wrong arguments for " + std::string(INTERFACE) + ".onButtonTapped");
    // The game has shut its dialogs down when the inbox is gone; the tap has nowhere to go.
    if (auto target = inbox.lock()) target->Post(shared_from_this(), *btn);
    return {};
}

}  // namespace ToviPlugin
