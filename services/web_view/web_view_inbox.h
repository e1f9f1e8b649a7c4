#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ToviPlugin {

class WebViewCallback;

/// Where the web view's callbacks leave what the native plugin told them on its own thread
/// until the main thread's per-frame step takes it: log lines and browser-view closes. Its
/// lock is held only to append or to swap a list out.
class WebViewInbox {
public:
    struct Close {
        std::shared_ptr<WebViewCallback> callback;
        int result = 0;
    };

    /// Any thread.
    void PostLine(std::string line);
    void PostClose(std::shared_ptr<WebViewCallback> callback, int result);
    /// Main thread: everything posted so far, oldest first.
    std::vector<std::string> TakeLines();
    std::vector<Close> TakeCloses();

private:
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<Close> closes;
};

}  // namespace ToviPlugin
