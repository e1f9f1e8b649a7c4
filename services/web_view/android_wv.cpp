/*
 * Turns each web view request into one call of a named Java method on the plugin object. The
 * public methods only choose the name and pack the arguments, NewCallback joins the caller's
 * handlers to the shared inbox, and Call does the lookup and logs a refusal. Nothing is returned,
 * so callers do not learn whether a request got through.
 */
#include "services/web_view/android_wv.h"

#include "platform/android/java_object.h"
#include "platform/engine/core/log.h"

namespace ToviPlugin {

AndroidWV::AndroidWV(engine::Log& log, std::shared_ptr<WebViewInbox> inbox)
    : log(log), inbox(std::move(inbox)), plugin(log) {}

std::shared_ptr<android::JavaProxy> AndroidWV::NewCallback(WebViewCallback::CloseBrowserHandler close,
                                                           WebViewCallback::UrlHandler url,
                                                           WebViewCallback::Redirect redirect) {
    return std::make_shared<WebViewCallback>(inbox, std::move(close), std::move(url), std::move(redirect));
}

void AndroidWV::Call(std::string_view method, android::JavaArgs args) {
    android::JavaObject* instance = plugin.PluginInstance();
    // Without a plugin object the request is dropped, with no line written here.
    if (!instance) return;
    android::JavaResult result = instance->Call(method, std::move(args));
    if (!result.Ok()) log.Error("Native plugin: " + result.error);
}

void AndroidWV::loadWebView(const std::string& url, int pixelShift, WebViewCallback::Redirect redir,
                            WebViewCallback::UrlHandler handler) {
    // The handlers change places here: this method takes the redirect first, NewCallback takes it
    // last. The empty braces leave the close handler unset.
    Call("loadWebView", {url, int32_t{pixelShift}, NewCallback({}, std::move(handler), std::move(redir))});
}

void AndroidWV::displayWebView() { Call("displayWebView", {}); }

void AndroidWV::closeWebView() { Call("closeWebView", {}); }

void AndroidWV::openWebView(const std::string& webURL, int pixelScale, WebViewCallback::Redirect redir,
                            WebViewCallback::UrlHandler handler) {
    Call("showBrowserView", {webURL, int32_t{pixelScale}, NewCallback({}, std::move(handler), std::move(redir))});
}

// Despite the shared name, this overload ends what openWebView started, through a different Java
// method than closeWebView().
void AndroidWV::closeWebView(WebViewCallback::CloseBrowserHandler closeBrowserHandler) {
    Call("closeBrowserView", {NewCallback(std::move(closeBrowserHandler), {}, {})});
}

}  // namespace ToviPlugin
