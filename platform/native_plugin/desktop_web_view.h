#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/android/java_value.h"

namespace engine {
class WebRequest;
class WebRequests;
}  // namespace engine

namespace native_plugin {

/// The interface through which the plugin's web view asks the game about every address.
inline constexpr const char* WEB_VIEW_CALLBACK = "com.tovi.plugin.WebViewCallback";

/// The desktop plugin's web view. A page is loaded for real, through the engine's web
/// requests, while it is hidden. When it is shown, every address the load went through (the
/// one asked for, then each redirect's) is put to the callback's "redirectURL" in order:
/// null stops there, another address is loaded instead; when all pass, the page's final
/// address goes to the system's browser (the url opener), since the desktop has no browser
/// inside the game. Nothing navigates while the page is hidden, so a page that leads
/// straight to a store asks the game only once someone has asked to see it.
///
///   loadWebView(url, pixelShift, WebViewCallback)      load, hidden
///   displayWebView()                                   show once loaded
///   closeWebView()                                     forget the page, loaded or not
///   showBrowserView(url, pixelScale, WebViewCallback)  load and show
///   closeBrowserView(WebViewCallback)                  close, then closeBrowserView(1)
///
/// Calls may come from any thread; requests start and callbacks run in Step, which the game
/// calls once a frame on its main thread. A callback may call back in (a filter that closes
/// the web view from inside "redirectURL"): what it asks for wins over the load in progress.
class DesktopWebView {
public:
    enum class State : uint8_t {
        Closed,   ///< nothing loaded (at first, and after closeWebView)
        Loading,  ///< the request is under way, or waits for the next Step to start
        Ready,    ///< the request has ended; the page waits to be shown
        Shown,    ///< every address was let through and the page went to the browser
        Stopped,  ///< the filter answered null for an address
        Failed,   ///< the request failed, the filter went round in circles, or the browser refused
    };

    /// Most addresses the filter may swap in for one load.
    static constexpr int MAX_SWAPS = 5;

    android::JavaResult CallMethod(std::string_view method, const android::JavaArgs& args);

    /// Main thread, once a frame: starts a waiting load and, once the page has arrived and
    /// is wanted on screen, puts its addresses to the filter and opens it in the browser.
    void Step(engine::WebRequests& web);

    State GetState() const;
    /// The address of the shown page (after the filter and every redirect); empty before.
    std::string PageAddress() const;
    /// Why the last load failed or the page could not be shown; empty otherwise.
    std::string LastError() const;

private:
    void Load(std::string address, std::shared_ptr<android::JavaProxy> callback, bool show);
    void Close();
    /// Puts the finished request's addresses to the filter and, when all pass, opens the
    /// page. Called without the lock.
    void Finish(uint64_t load, std::shared_ptr<engine::WebRequest> request, std::shared_ptr<android::JavaProxy> callback,
                bool askFirst, engine::WebRequests& web);

    mutable std::mutex mutex;
    State state = State::Closed;
    /// Counts loads and closes, so that a result arriving for an earlier one is dropped.
    uint64_t generation = 0;
    std::string waitingAddress;
    bool askFirst = true;
    int swaps = 0;
    std::shared_ptr<android::JavaProxy> callback;
    std::shared_ptr<engine::WebRequest> request;
    bool showWanted = false;
    std::string pageAddress;
    std::string lastError;
};

/// The web requests the registered plugin's web view loads through; the game's web view
/// facade sets them at start-up and clears them when it goes. Main thread.
void SetWebViewRequests(engine::WebRequests* web);
/// Steps the registered plugin's web view, when there are web requests to step it with.
/// Main thread, once a frame.
void StepWebView();

}  // namespace native_plugin
