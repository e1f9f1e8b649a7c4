/*
 * Turns the plugin's method calls into a small state machine that moves on once a frame. Loading,
 * showing and closing record under the lock what is wanted. Step then starts the request, notices
 * when it ends and, once showing is wanted, passes it to Finish, which asks the callback about its
 * addresses and opens the last one in the browser. The generation number ties these together: a
 * load or a close raises it, and Finish gives up when its own number is out of date. StepWebView
 * does nothing until SetWebViewRequests has supplied the web requests.
 */
#include "platform/native_plugin/desktop_web_view.h"

#include <SDL.h>

#include <utility>

#include "platform/android/java_proxy.h"
#include "platform/android/native_class.h"
#include "platform/engine/web/web_request.h"
#include "platform/native_plugin/tovi_plugin.h"
#include "platform/native_plugin/url_opener.h"

namespace native_plugin {

using android::JavaArgs;
using android::JavaResult;

namespace {

// Gives null alike for a missing argument, another type, a null proxy and a proxy of another
// interface, so callers need only one test.
std::shared_ptr<android::JavaProxy> WebViewCallbackArg(const JavaArgs& args, size_t i) {
    if (i >= args.size()) return nullptr;
    auto* proxy = std::get_if<std::shared_ptr<android::JavaProxy>>(&args[i]);
    if (!proxy || !*proxy || (*proxy)->InterfaceName() != WEB_VIEW_CALLBACK) return nullptr;
    return *proxy;
}

JavaResult WrongArguments(std::string_view method) {
    return JavaResult::Fail("Wrong arguments for " + std::string(TOVI_PLUGIN_CLASS) + "." + std::string(method));
}

engine::WebRequests*& Requests() {
    static engine::WebRequests* web = nullptr;
    return web;
}

}  // namespace

JavaResult DesktopWebView::CallMethod(std::string_view method, const JavaArgs& args) {
    if (method == "loadWebView" || method == "showBrowserView") {
        const std::string* url = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        const bool pixels = args.size() > 1 && std::holds_alternative<int32_t>(args[1]);
        auto callback = WebViewCallbackArg(args, 2);
        // The reads above check the argument count themselves, so a short list ends up here as
        // null or false; the size test is what rejects extra arguments.
        if (!url || !pixels || !callback || args.size() != 3) return WrongArguments(method);
        Load(*url, std::move(callback), method == "showBrowserView");
        return {};
    }
    if (method == "displayWebView") {
        if (!args.empty()) return WrongArguments(method);
        std::lock_guard lock(mutex);
        // Only a page on its way or arrived can be shown; after a close there is none.
        if (state == State::Loading || state == State::Ready) showWanted = true;
        return {};
    }
    if (method == "closeWebView") {
        if (!args.empty()) return WrongArguments(method);
        Close();
        return {};
    }
    if (method == "closeBrowserView") {
        auto callback = WebViewCallbackArg(args, 0);
        if (!callback || args.size() != 1) return WrongArguments(method);
        // Closing comes first and frees the lock before the callback runs, so the callback finds
        // the view closed and may itself start a new load.
        Close();
        return callback->Invoke("closeBrowserView", JavaArgs{int32_t{1}});
    }
    return JavaResult::Fail(android::NoSuchMember("method", method, TOVI_PLUGIN_CLASS));
}

void DesktopWebView::Load(std::string address, std::shared_ptr<android::JavaProxy> newCallback, bool show) {
    std::shared_ptr<android::JavaProxy> released;
    std::shared_ptr<engine::WebRequest> dropped;
    {
        std::lock_guard lock(mutex);
        // Makes a Finish still running for the earlier page drop its result instead of overwriting
        // the state set here.
        ++generation;
        state = State::Loading;
        // Only kept here: Load has no web requests to start it with, so the next Step does that.
        waitingAddress = std::move(address);
        askFirst = true;
        swaps = 0;
        released = std::exchange(callback, std::move(newCallback));
        dropped = std::move(request);
        showWanted = show;
        pageAddress.clear();
        lastError.clear();
    }
    // The old callback and request are let go outside the lock: either may run code of its
    // own when it goes.
}

void DesktopWebView::Close() {
    std::shared_ptr<android::JavaProxy> released;
    std::shared_ptr<engine::WebRequest> dropped;
    {
        std::lock_guard lock(mutex);
        ++generation;
        state = State::Closed;
        waitingAddress.clear();
        released = std::move(callback);
        dropped = std::move(request);
        // lastError is left alone, so the reason for an earlier failure can still be read after a
        // close.
        showWanted = false;
        pageAddress.clear();
    }
}

void DesktopWebView::Step(engine::WebRequests& web) {
    uint64_t load = 0;
    std::shared_ptr<engine::WebRequest> finished;
    std::shared_ptr<android::JavaProxy> asked;
    bool askAboutFirst = true;
    {
        std::lock_guard lock(mutex);
        if (state == State::Loading && !waitingAddress.empty()) {
            // A refused address or a local file comes back already done, so the state can go from
            // Loading to Ready within this same Step.
            request = web.Get(std::move(waitingAddress));
            // A moved-from string has no guaranteed content, and the test above relies on it being
            // empty to avoid starting the load twice.
            waitingAddress.clear();
        }
        if (state == State::Loading && request && request->Done()) state = State::Ready;
        // A page that has arrived but is not wanted yet stops here each frame, keeping its request
        // until displayWebView sets showWanted.
        if (state != State::Ready || !showWanted) return;
        load = generation;
        // Finish gets its own hold on the request and callback, so a close from inside the
        // callback cannot destroy them while they are in use. The callback is copied, not moved,
        // because a swapped-in address needs it again.
        finished = std::move(request);
        asked = callback;
        askAboutFirst = askFirst;
    }
    // The lock must be free by now: the callback may call back into CallMethod, and locking this
    // mutex twice on one thread is not allowed.
    Finish(load, std::move(finished), std::move(asked), askAboutFirst, web);
}

void DesktopWebView::Finish(uint64_t load, std::shared_ptr<engine::WebRequest> finished,
                            std::shared_ptr<android::JavaProxy> asked, bool askAboutFirst, engine::WebRequests& web) {
    const std::vector<std::string>& addresses = finished->Addresses();
    // Every address the request went through is put to the filter, even when the request
    // then failed: a redirect to a store that the game cannot load is still a navigation.
    for (size_t i = askAboutFirst ? 0 : 1; i < addresses.size(); ++i) {
        JavaResult answer = asked->Invoke("redirectURL", JavaArgs{addresses[i]});
        std::lock_guard lock(mutex);
        if (generation != load) return;  // the filter closed the web view or loaded another page
        if (!answer.Ok()) {
            state = State::Failed;
            lastError = "the callback refused redirectURL: " + answer.error;
            return;
        }
        if (std::holds_alternative<std::monostate>(answer.value)) {
            state = State::Stopped;
            return;
        }
        const std::string* next = std::get_if<std::string>(&answer.value);
        if (!next) {
            state = State::Failed;
            lastError = "redirectURL answered something other than an address";
            return;
        }
        if (*next != addresses[i]) {
            // The count runs over the whole load and only Load resets it: the fifth swap is still
            // requested, while the sixth makes 6 > 5 and fails. This ends a filter that keeps
            // swapping addresses.
            if (++swaps > MAX_SWAPS) {
                state = State::Failed;
                lastError = "the filter swapped in more than 5 addresses";
                return;
            }
            // The filter chose this address itself; only where it leads is put to it.
            state = State::Loading;
            // The generation stays the same since this is still the same load, and showWanted is
            // still set, so a later Step returns to Finish as soon as this request is done.
            request = web.Get(*next);
            askFirst = false;
            return;
        }
    }
    std::string page;
    {
        std::lock_guard lock(mutex);
        if (generation != load) return;
        if (!finished->Error().empty()) {
            state = State::Failed;
            lastError = finished->Error();
            return;
        }
        state = State::Shown;
        // The local copy lets the browser be opened without the lock, while another thread may
        // change pageAddress.
        pageAddress = page = finished->FinalAddress();
    }
    std::string error;
    if (CurrentUrlOpener().Open(page, error)) return;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s: the page could not be shown: %s", TOVI_PLUGIN_CLASS, error.c_str());
    std::lock_guard lock(mutex);
    // A load or close may have come in while the opener ran; its state must not be replaced by
    // this page's failure.
    if (generation != load) return;
    state = State::Failed;
    lastError = "the browser could not open the page: " + error;
}

DesktopWebView::State DesktopWebView::GetState() const {
    std::lock_guard lock(mutex);
    return state;
}

std::string DesktopWebView::PageAddress() const {
    std::lock_guard lock(mutex);
    return pageAddress;
}

std::string DesktopWebView::LastError() const {
    std::lock_guard lock(mutex);
    return lastError;
}

// Stores the pointer without owning it, so null has to be set before the object is destroyed, or
// the next StepWebView would use a dangling pointer.
void SetWebViewRequests(engine::WebRequests* web) { Requests() = web; }

void StepWebView() {
    engine::WebRequests* web = Requests();
    if (!web) return;
    // Not looked up by name in the registry: that would make a string every frame.
    if (std::shared_ptr<ToviPluginClass> pluginClass = LastRegisteredToviPlugin()) pluginClass->WebView().Step(*web);
}

}  // namespace native_plugin
