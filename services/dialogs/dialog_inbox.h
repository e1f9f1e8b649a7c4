#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ToviPlugin {

class DialogCallback;

/// Where dialog callbacks leave the taps that the native plugin reports on its own thread,
/// until the main thread's per-frame step takes them. The one lock of the dialogs: it is
/// held only to append or to swap the list out.
class DialogInbox {
public:
    struct Tap {
        std::shared_ptr<DialogCallback> callback;
        std::string button;
    };

    /// Any thread.
    void Post(std::shared_ptr<DialogCallback> callback, std::string button);
    /// Main thread: every tap posted so far, oldest first; the inbox is empty afterwards.
    std::vector<Tap> TakeAll();

private:
    std::mutex mutex;
    std::vector<Tap> taps;
};

}  // namespace ToviPlugin
