#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ToviPlugin {

class DialogCallback;

/// Where dialog callbacks leave the taps that the native plugin reports on its own thread,
/// until the main thread's per-frame step takes them, and the handlers of callbacks that
/// the plugin has let go of, so that they are destroyed on the main thread too. The one lock
/// of the dialogs: it is held only to append or to swap a list out.
class DialogInbox {
public:
    using Handler = std::function<void(const std::string&)>;

    struct Tap {
        std::shared_ptr<DialogCallback> callback;
        std::string button;
    };

    /// Any thread.
    void Post(std::shared_ptr<DialogCallback> callback, std::string button);
    /// Any thread: a handler whose callback is going away.
    void Release(Handler handler);
    /// Main thread: every tap posted so far, oldest first; the inbox is empty afterwards.
    std::vector<Tap> TakeAll();
    /// Main thread: the handlers released so far; the caller lets them go.
    std::vector<Handler> TakeReleased();

private:
    std::mutex mutex;
    std::vector<Tap> taps;
    std::vector<Handler> released;
};

}  // namespace ToviPlugin
