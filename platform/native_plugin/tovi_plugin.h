#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/android/native_class.h"
#include "platform/native_plugin/desktop_web_view.h"
#include "platform/native_plugin/dialog_presenter.h"

namespace native_plugin {

/// The Java name of the native platform plugin's class.
inline constexpr const char* TOVI_PLUGIN_CLASS = "com.tovi.plugin.ToviPlugin";
/// The interface through which the plugin reports the tapped button of an alert.
inline constexpr const char* ALERT_VIEW_CALLBACK = "com.tovi.plugin.AlertViewCallback";

/// The desktop "com.tovi.plugin.ToviPlugin": its static field "mainActivity", its static
/// "getInstance" and, on the one plugin object, the alert methods:
///
///   showDialog(String[] strings, AlertViewCallback)          title, message, then labels
///   showParentalDialog(String[] strings, AlertViewCallback)  the same form
///   showConsentDialog(String terms, String privacy, AlertViewCallback)
///   showConsentUpdateDialog(String url, String status, AlertViewCallback)
///
/// Each queues a message box; any thread may call them. SDL shows a box only on the thread
/// that owns the window, so the desktop backend shows the queued boxes from its frame loop
/// (PresentPendingDialogs, the window as their parent, the game paused behind them), and a
/// headless run or a test with WaitForDialogs. The tapped label is reported, unchanged, to
/// the callback's "onButtonTapped" on that same thread. A box that is closed without a
/// choice reports nothing; one that cannot be shown reports nothing and writes SDL's reason
/// to the platform log (stderr). Boxes never shown when the class goes are dropped: their
/// callbacks hear nothing.
///
/// The plugin object's web view methods go to the class's DesktopWebView.
class ToviPluginClass : public android::NativeClass, public std::enable_shared_from_this<ToviPluginClass> {
public:
    explicit ToviPluginClass(std::shared_ptr<DialogPresenter> presenter);
    ~ToviPluginClass() override;

    const std::string& JavaName() const override { return name; }
    android::JavaResult GetStaticField(std::string_view field) override;
    android::JavaResult SetStaticField(std::string_view field, const android::JavaValue& value) override;
    android::JavaResult CallStaticMethod(std::string_view method, const android::JavaArgs& args) override;

    /// How often "getInstance" has been called.
    int GetInstanceCallCount() const { return getInstanceCalls.load(); }
    /// What "mainActivity" holds.
    android::JavaValue MainActivity() const;

    /// True while boxes wait to be shown.
    bool HasPendingDialogs() const;
    /// Shows the boxes queued so far, one after another, on the calling thread, each modal
    /// to `parent` (null: no parent), and reports each tap before the next box opens. Boxes
    /// queued meanwhile wait for the next call. Call it on the thread that owns the window.
    void PresentPendingDialogs(SDL_Window* parent);
    /// Forgets the boxes not yet shown; their callbacks hear nothing. Returns how many.
    size_t DropPendingDialogs();
    /// Shows and answers every box queued so far without a parent window, on the calling
    /// thread: what headless runs and tests use, having no window whose loop would.
    void WaitForDialogs() { PresentPendingDialogs(nullptr); }

    /// The plugin's web view.
    DesktopWebView& WebView() { return webView; }

    /// The button labels of the consent alerts.
    static constexpr const char* CONSENT_AGREE = "Agree";
    static constexpr const char* CONSENT_DISAGREE = "Disagree";
    static constexpr const char* CONSENT_UPDATE_OK = "OK";

private:
    class Plugin;
    friend class Plugin;

    android::JavaResult CallPluginMethod(std::string_view method, const android::JavaArgs& args);
    void Show(DialogRequest request, std::shared_ptr<android::JavaProxy> callback);

    std::string name = TOVI_PLUGIN_CLASS;
    std::shared_ptr<DialogPresenter> presenter;
    std::atomic<int> getInstanceCalls{0};

    mutable std::mutex mutex;
    android::JavaValue mainActivity;
    android::JavaValue instance;
    struct Dialog {
        DialogRequest request;
        std::shared_ptr<android::JavaProxy> callback;
    };
    /// Boxes queued and not yet shown, oldest first.
    std::vector<Dialog> pending;
    DesktopWebView webView;
};

/// Registers the desktop plugin class with the bridge's registry, replacing any earlier
/// one, and returns it. Without a presenter the SDL message box is used.
std::shared_ptr<ToviPluginClass> RegisterToviPlugin(std::shared_ptr<DialogPresenter> presenter = nullptr);

/// The class RegisterToviPlugin registered last, while anything holds it; null otherwise.
/// Takes no lock and allocates nothing, for a step that runs every frame.
std::shared_ptr<ToviPluginClass> LastRegisteredToviPlugin();

/// The same three for whichever plugin class is registered (nothing when none is), for a
/// backend's frame loop to call.
bool HasPendingDialogs();
void PresentPendingDialogs(SDL_Window* parent);
void DropPendingDialogs();

}  // namespace native_plugin
