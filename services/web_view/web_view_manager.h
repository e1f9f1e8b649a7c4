#pragma once

#include <memory>
#include <string>

#include "services/web_view/android_wv.h"

namespace engine {
class Engine;
}

namespace ToviPlugin {

class WebViewInbox;

/// The game's facade of the native web view, owned by the plugin manager for the run:
/// preload a page, show it, close it. The navigation decisions belong to the filter the
/// caller hands to loadWebView.
///
/// On the desktop the native plugin loads pages through the engine's web requests, which
/// it is given here, and is stepped from Update, once a frame on the main thread; on a
/// phone the native side runs on its own.
class WebViewManager {
public:
    explicit WebViewManager(engine::Engine& engine);
    ~WebViewManager();
    WebViewManager(const WebViewManager&) = delete;
    WebViewManager& operator=(const WebViewManager&) = delete;

    /// Prepares the page at `webURL` without showing it: every address it goes through is
    /// first given to `redir`, which answers the address to load or none to stop there.
    /// `handler` is kept with the callback; no native call reaches it.
    void loadWebView(const std::string& webURL, WebViewCallback::Redirect redir, WebViewCallback::UrlHandler handler);
    /// Shows the prepared page.
    void displayWebView();
    /// Hides and closes the page.
    void closeWebView();

    /// Main thread, once a frame: writes the callbacks' log lines, hands browser-view
    /// closes to their handlers and steps the desktop web view.
    void Update();

    AndroidWV& webView() { return webView_; }

private:
    engine::Engine& engine;
    std::shared_ptr<WebViewInbox> inbox;
    AndroidWV webView_;
    /// Whether a page was ever loaded, so that going away closes only a web view there is.
    bool loaded = false;
};

}  // namespace ToviPlugin
