/*
 * Receives the native plugin's calls by method name and splits them by thread. Invoke checks the
 * arguments, answers redirectURL on the spot, and only queues a close in the inbox together with
 * this object; closeBrowserView runs later, when the main thread empties the queue.
 */
#include "services/web_view/web_view_callback.h"

#include "platform/android/native_class.h"
#include "platform/engine/core/log.h"
#include "services/web_view/web_view_inbox.h"

namespace ToviPlugin {

// The inbox is held weakly: queued closes own their callback, so a strong pointer back would form
// a cycle. Once the inbox is gone, lines and closes are dropped.
WebViewCallback::WebViewCallback(std::shared_ptr<WebViewInbox> inbox, CloseBrowserHandler closeBrowserHandler,
                                 UrlHandler urlHandler, Redirect redirect)
    : android::JavaProxy(INTERFACE),
      closeBrowserHandler(std::move(closeBrowserHandler)),
      urlHandler(std::move(urlHandler)),
      redirect(std::move(redirect)),
      inbox(std::move(inbox)) {}

std::optional<std::string> WebViewCallback::redirectURL(const std::string& url) {
    // The address comes from a page: escaped before it reaches the log.
    if (auto target = inbox.lock()) target->PostLine("Redirecting to " + engine::EscapeForLog(url));
    if (!redirect) return url;
    return redirect(url);
}

void WebViewCallback::closeBrowserView(int result) {
    if (closeBrowserHandler) closeBrowserHandler(result);
}

android::JavaResult WebViewCallback::Invoke(std::string_view method, const android::JavaArgs& args) {
    if (method == "redirectURL") {
        // The pointer stays null for a wrong count as well as a wrong type, so one test covers
        // both.
        const std::string* url = args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
        if (!url) return android::JavaResult::Fail("Wrong arguments for " + std::string(INTERFACE) + ".redirectURL");
        std::optional<std::string> next = redirectURL(*url);
        // A filter that stops the navigation is answered with an empty result, not with an error.
        if (!next) return {};
        return android::JavaResult{std::move(*next), {}};
    }
    if (method == "closeBrowserView") {
        const int32_t* result = args.size() == 1 ? std::get_if<int32_t>(&args[0]) : nullptr;
        if (!result)
            return android::JavaResult::Fail("Wrong arguments for " + std::string(INTERFACE) + ".closeBrowserView");
        // shared_from_this keeps the callback alive until the main thread has handled the close,
        // even if the native side lets go first. It needs an object owned by a shared_ptr, as
        // NewCallback makes.
        if (auto target = inbox.lock()) target->PostClose(shared_from_this(), *result);
        return {};
    }
    return android::JavaResult::Fail(android::NoSuchMember("method", method, INTERFACE));
}

}  // namespace ToviPlugin
