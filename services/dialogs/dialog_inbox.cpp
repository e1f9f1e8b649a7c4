/*
 * Keeps two lists behind one mutex; the takers swap a list with an empty vector, so its contents
 * are used and destroyed outside the lock.
 */
#include "services/dialogs/dialog_inbox.h"

namespace ToviPlugin {

void DialogInbox::Post(std::shared_ptr<DialogCallback> callback, std::string button) {
    std::lock_guard lock(mutex);
    taps.push_back(Tap{std::move(callback), std::move(button)});
}

void DialogInbox::Release(Handler handler) {
    std::lock_guard lock(mutex);
    released.push_back(std::move(handler));
}

std::vector<DialogInbox::Tap> DialogInbox::TakeAll() {
    std::vector<Tap> taken;
    std::lock_guard lock(mutex);
    // Destroying a tap can destroy its callback, whose destructor calls Release and locks this
    // same non-recursive mutex, so taps must not be destroyed while the lock is held.
    taken.swap(taps);
    return taken;
}

std::vector<DialogInbox::Handler> DialogInbox::TakeReleased() {
    std::vector<Handler> taken;
    std::lock_guard lock(mutex);
    taken.swap(released);
    return taken;
}

}  // namespace ToviPlugin
