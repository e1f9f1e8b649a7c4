#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/android/java_proxy.h"

namespace ToviPlugin {

class WebViewInbox;

/// The game's side of "com.tovi.plugin.WebViewCallback". The native plugin calls it on a
/// thread of its own:
///
///   String redirectURL(String url)     the navigation filter: the address to load, or null
///   void closeBrowserView(int result)  the browser view was closed
///
/// redirectURL must answer at once, so it runs `redirect` on the caller's thread: a filter
/// only reads and sets fields that are safe to share. Its log line and closeBrowserHandler
/// go through the inbox to the main thread, where the web view's per-frame step hands them on.
class WebViewCallback : public android::JavaProxy, public std::enable_shared_from_this<WebViewCallback> {
public:
    static constexpr const char* INTERFACE = "com.tovi.plugin.WebViewCallback";

    using CloseBrowserHandler = std::function<void(int)>;
    using UrlHandler = std::function<void(const std::string&)>;
    /// From an address about to be loaded to the address to load, or none to stop.
    using Redirect = std::function<std::optional<std::string>(const std::string&)>;

    WebViewCallback(std::shared_ptr<WebViewInbox> inbox, CloseBrowserHandler closeBrowserHandler, UrlHandler urlHandler,
                    Redirect redirect);

    CloseBrowserHandler closeBrowserHandler;
    /// Kept for the caller; no native call reaches it.
    UrlHandler urlHandler;
    Redirect redirect;

    /// Any thread: "Redirecting to <url>" to the log (by way of the inbox), then
    /// redirect(url); without a filter the address loads unchanged.
    std::optional<std::string> redirectURL(const std::string& url);
    /// Main thread: calls closeBrowserHandler(result) if one is set.
    void closeBrowserView(int result);

    /// Any thread: the native plugin's calls.
    android::JavaResult Invoke(std::string_view method, const android::JavaArgs& args) override;

private:
    std::weak_ptr<WebViewInbox> inbox;
};

}  // namespace ToviPlugin
