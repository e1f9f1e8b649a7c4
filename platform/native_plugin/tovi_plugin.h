#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/native_class.h"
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
/// Each shows a message box through the presenter on a thread of its own, so the game goes
/// on, and reports the tapped label, unchanged, to the callback's "onButtonTapped" on that
/// thread. A box that is closed without a choice reports nothing; one that cannot be shown
/// reports nothing and writes SDL's reason to the platform log (stderr). The class waits for
/// its open boxes when it is destroyed.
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
    /// Waits until every box shown so far has been answered and reported.
    void WaitForDialogs();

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
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Dialog> dialogs;
};

/// Registers the desktop plugin class with the bridge's registry, replacing any earlier
/// one, and returns it. Without a presenter the SDL message box is used.
std::shared_ptr<ToviPluginClass> RegisterToviPlugin(std::shared_ptr<DialogPresenter> presenter = nullptr);

}  // namespace native_plugin
