/*
 * Holds the web view bridge and its inbox together for the run and drives them from the frame
 * loop. Requests go straight to the bridge, while what the callbacks posted comes back through
 * Update.
 */
#include "services/web_view/web_view_manager.h"

#include "platform/engine/core/log.h"
#include "platform/engine/engine.h"
#include "platform/native_plugin/desktop_web_view.h"
#include "services/web_view/web_view_inbox.h"

namespace ToviPlugin {

// The inbox is declared before webView_, so it exists when the bridge copies the pointer.
WebViewManager::WebViewManager(engine::Engine& engine)
    : engine(engine), inbox(std::make_shared<WebViewInbox>()), webView_(engine.GetLog(), inbox) {
    native_plugin::SetWebViewRequests(&engine.Web());
}

WebViewManager::~WebViewManager() {
    // The native side lets go of the callback, and with it of the filter, whose owner goes
    // with the game.
    if (loaded) webView_.closeWebView();
    // Withdrawn after the close above, so the native side still has the requests while it closes.
    native_plugin::SetWebViewRequests(nullptr);
}

void WebViewManager::loadWebView(const std::string& webURL, WebViewCallback::Redirect redir,
                                 WebViewCallback::UrlHandler handler) {
    loaded = true;
    webView_.loadWebView(webURL, 0, std::move(redir), std::move(handler));
}

void WebViewManager::displayWebView() { webView_.displayWebView(); }

void WebViewManager::closeWebView() { webView_.closeWebView(); }

void WebViewManager::Update() {
    // Stepping first lets what this step posts be delivered in the same frame.
    native_plugin::StepWebView();
    engine::Log& log = engine.GetLog();
    for (std::string& line : inbox->TakeLines()) log.Info(line);
    for (WebViewInbox::Close& close : inbox->TakeCloses()) close.callback->closeBrowserView(close.result);
}

}  // namespace ToviPlugin
