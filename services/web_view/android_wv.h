#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/android/java_value.h"
#include "services/dialogs/native_plugin_manager.h"
#include "services/web_view/web_view_callback.h"

namespace engine {
class Log;
}

namespace ToviPlugin {

class WebViewInbox;

/// The web view's own NativePluginManager: the same lookup as the dialogs' (class
/// "com.tovi.plugin.ToviPlugin", "mainActivity" handed over, static "getInstance"), with
/// its own pair of handles kept for the run.
using WebViewNativePluginManager = NativePluginManager;

/// The thin bridge to the native plugin's web view: each call finds the plugin object and
/// calls the named method with the arguments in order, a new WebViewCallback last where the
/// method takes one. A call the bridge refuses is logged as an Error.
class AndroidWV {
public:
    AndroidWV(engine::Log& log, std::shared_ptr<WebViewInbox> inbox);

    /// "loadWebView"(url, pixelShift, callback): prepares the page without showing it.
    void loadWebView(const std::string& url, int pixelShift, WebViewCallback::Redirect redir,
                     WebViewCallback::UrlHandler handler);
    /// "displayWebView"(): shows the prepared page.
    void displayWebView();
    /// "closeWebView"(): hides and releases it.
    void closeWebView();
    /// "showBrowserView"(url, pixelScale, callback).
    void openWebView(const std::string& webURL, int pixelScale, WebViewCallback::Redirect redir,
                     WebViewCallback::UrlHandler handler);
    /// "closeBrowserView"(callback).
    void closeWebView(WebViewCallback::CloseBrowserHandler closeBrowserHandler);

    WebViewNativePluginManager& Plugin() { return plugin; }

private:
    void Call(std::string_view method, android::JavaArgs args);
    std::shared_ptr<android::JavaProxy> NewCallback(WebViewCallback::CloseBrowserHandler close,
                                                    WebViewCallback::UrlHandler url, WebViewCallback::Redirect redirect);

    engine::Log& log;
    std::shared_ptr<WebViewInbox> inbox;
    WebViewNativePluginManager plugin;
};

}  // namespace ToviPlugin
