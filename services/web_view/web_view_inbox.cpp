/*
 * Passes lines and closes between threads through two lists under one mutex.
 */
#include "services/web_view/web_view_inbox.h"

namespace ToviPlugin {

void WebViewInbox::PostLine(std::string line) {
    std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
}

void WebViewInbox::PostClose(std::shared_ptr<WebViewCallback> callback, int result) {
    std::lock_guard lock(mutex);
    closes.push_back(Close{std::move(callback), result});
}

std::vector<std::string> WebViewInbox::TakeLines() {
    std::vector<std::string> taken;
    std::lock_guard lock(mutex);
    taken.swap(lines);
    return taken;
}

// The caller goes through the taken list with the lock released, so a close handler that leads to
// another post cannot deadlock; the new entry waits for the next take.
std::vector<WebViewInbox::Close> WebViewInbox::TakeCloses() {
    std::vector<Close> taken;
    std::lock_guard lock(mutex);
    taken.swap(closes);
    return taken;
}

}  // namespace ToviPlugin
