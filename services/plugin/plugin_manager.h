#pragma once

#include <functional>
#include <memory>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "services/plugin/app_info.h"
#include "services/plugin/atomic_listener_list.h"
#include "services/plugin/local_date_time.h"

namespace ads_sdk {
class AdsSdk;
}
namespace engine {
class Canvas;
class Engine;
}  // namespace engine

namespace ToviPlugin {

class AdManager;
class AnalyticsManager;
class AssetManager;
class LocalizationManager;
class MoreAppsThumb;
class PlayerInfo;
class UIManager;
class WebViewManager;

/// The services plugin's single entry point: a component on the node "ToviPlugin", which
/// survives every screen load. It owns one of each of the plugin's managers for the whole
/// run, hosts the frame tasks the plugin starts, and hands results that other threads
/// leave behind to the main thread once a frame.
///
/// Start-up (when the component wakes): a second plugin manager, such as one that a screen
/// brings with it, destroys its own node and does nothing else. The first one records
/// itself as the instance, moves its node to the persistent scene, loads the plugin's
/// settings and creates the managers in their fixed order.
class PluginManager : public engine::Component {
public:
    /// Version of the services plugin; informational.
    static constexpr float version = 1.1f;
    static constexpr const char* NODE_NAME = "ToviPlugin";

    using WebViewClosed = AtomicListenerList<bool>;

    explicit PluginManager(engine::Node& node);
    ~PluginManager() override;

    /// The live plugin manager of this engine; the first read creates the node
    /// "ToviPlugin" with its manager, which starts up at once.
    static PluginManager* Instance(engine::Engine& engine);
    /// The live plugin manager, or null; creates nothing.
    static PluginManager* Existing();

    UIManager* ui() const { return _ui.get(); }
    PlayerInfo* playerInfo() const { return _playerInfo.get(); }
    WebViewManager* webView() const { return _webView.get(); }
    MoreAppsThumb* moreAppsThumb() const { return _moreAppsThumb.get(); }
    /// The localized texts; empty until the game loads a language, and the panels' table.
    LocalizationManager* localization() const { return _localization.get(); }
    /// The adverts ("AdManager"); the game's start-up calls its Init.
    AdManager* adManager() const { return _adManager.get(); }
    /// The analytics service, fed by the game's analytics hook.
    AnalyticsManager* analytics() const { return _analytics.get(); }
    /// The app's name, version and package identifier as the platform reports them.
    const AppInfo& appInfo() const { return _appInfo; }

    /// Raised with true on the frame after the cross-promotion web view has closed. Adding
    /// and removing listeners is safe from any thread.
    WebViewClosed webViewClosed;

    /// The first enabled user-interface canvas among the active scene's objects (its roots
    /// in order, each searched in pre-order), or null when the scene has none.
    engine::Canvas* FetchCanvas() const;

    /// Opens a web address outside the game, in the system's browser. Only http and https
    /// addresses are opened; anything else is refused with an Error line, as is an address
    /// the system cannot open. True when it was handed over.
    bool OpenURL(const std::string& url);

    /// The clock the launch record takes this launch's time from; empty: the device's.
    static void SetLaunchClock(std::function<LocalDateTime()> clock);

    using AdsSdkFactory = std::function<std::unique_ptr<ads_sdk::AdsSdk>(engine::Engine&)>;
    /// What makes the advertising SDK at start-up; empty: the development adverts, set up
    /// by the settings file "Config/DevelopmentAds" (docs/adverts.md).
    static void SetAdsSdkFactory(AdsSdkFactory factory);

    /// The plugin's diagnostic hook; discards the message.
    static void Log(const std::string& logMessage);

    /// A new asset-bundle manager for bundles under `uri`, the server folder's address; not
    /// kept here, every call makes another.
    std::unique_ptr<AssetManager> GetAssetManager(std::string uri);

    /// Runs `action` as a frame task on this node: its first step calls the action, so
    /// the action has run when this returns; the task then waits one frame and ends.
    engine::TaskHandle RunAsCoroutine(std::function<void()> action);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }

private:
    static engine::Ref<PluginManager>& Live();
    static std::function<LocalDateTime()>& LaunchClock();
    static AdsSdkFactory& SdkFactory();

    bool isInstance = false;
    AppInfo _appInfo;
    std::unique_ptr<LocalizationManager> _localization;
    // Created in this order at start-up; the localization table comes first, the adverts
    // after the cross-promotion button. Destroyed in the reverse order: the button lets go
    // of the web view before the web view goes.
    std::unique_ptr<UIManager> _ui;
    std::unique_ptr<PlayerInfo> _playerInfo;
    std::unique_ptr<WebViewManager> _webView;
    std::unique_ptr<MoreAppsThumb> _moreAppsThumb;
    std::unique_ptr<AdManager> _adManager;
    std::unique_ptr<AnalyticsManager> _analytics;
};

/// Registers the plugin's component types under the names documents use, with the
/// parental gate's and the rate-us panel's and the operations their templates bind.
void RegisterPluginComponents();

}  // namespace ToviPlugin
