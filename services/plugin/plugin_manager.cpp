/*
 * Builds the plugin's managers once, in Awake, and drives some of them from Update each frame. The
 * static Live reference decides which component is the instance: Awake sets it, Instance and
 * Existing read it, OnDestroy clears it. The launch clock and the adverts factory are static too
 * and are read during Awake, so they must be set before the component wakes to have an effect on
 * it.
 */
#include "services/plugin/plugin_manager.h"

#include "platform/ads_sdk/development_ads.h"
#include "platform/analytics_sdk/local_event_file.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/type_registry.h"
#include "platform/native_plugin/url_opener.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/asset_bundles/asset_manager.h"
#include "services/cross_promotion/more_apps_thumb.h"
#include "services/dialogs/ui_manager.h"
#include "services/localization/localization_manager.h"
#include "services/localization/localized_text.h"
#include "services/parental_gate/register_parental_gate.h"
#include "services/plugin/player_info.h"
#include "services/plugin/settings_file.h"
#include "services/rate_us/rate_us_dialog.h"
#include "services/plugin/tovi_plugin_config.h"
#include "services/plugin/web_address.h"
#include "services/web_view/web_view_manager.h"
#include "services/web_view/web_view_ui.h"

namespace ToviPlugin {

PluginManager::PluginManager(engine::Node& node) : engine::Component(node) {}

// Defined here, where the manager types are complete; the header only declares them, and
// unique_ptr needs the full type to delete its object.
PluginManager::~PluginManager() = default;

// A function-local static is built on first use, so it does not depend on the order in which other
// files' globals are initialized.
engine::Ref<PluginManager>& PluginManager::Live() {
    static engine::Ref<PluginManager> live;
    return live;
}

std::function<LocalDateTime()>& PluginManager::LaunchClock() {
    static std::function<LocalDateTime()> clock;
    return clock;
}

void PluginManager::SetLaunchClock(std::function<LocalDateTime()> clock) { LaunchClock() = std::move(clock); }

PluginManager::AdsSdkFactory& PluginManager::SdkFactory() {
    static AdsSdkFactory factory;
    return factory;
}

void PluginManager::SetAdsSdkFactory(AdsSdkFactory factory) { SdkFactory() = std::move(factory); }

namespace {

constexpr const char* DEVELOPMENT_ADS_SETTINGS = "Config/DevelopmentAds";

/// The development adverts, behaving as the settings file's "mode" says; a missing or
/// unknown mode is an Error and gives the normal behaviour.
std::unique_ptr<ads_sdk::AdsSdk> MakeDevelopmentAds(engine::Engine& engine) {
    ads_sdk::DevelopmentAdsOptions options;
    // When the file cannot be read, Read has already logged the Error and the default options stay
    // in force.
    if (std::optional<SettingsFile> file = SettingsFile::Read(engine.GetResources(), engine.GetLog(), DEVELOPMENT_ADS_SETTINGS)) {
        std::optional<std::string> mode = file->Get("mode");
        std::optional<ads_sdk::DevelopmentAdsOptions> chosen =
            mode ? ads_sdk::DevelopmentAdsOptions::FromMode(*mode) : std::nullopt;
        if (chosen)
            options = *chosen;
        else
            engine.GetLog().Error("Settings file " + file->Path() +
                                  " /mode: must be one of normal, fail-load, fail-show, slow");
        file->WarnUnknown({"mode"}, engine.GetLog());
    }
    return std::make_unique<ads_sdk::DevelopmentAds>(engine, options);
}

}  // namespace

PluginManager* PluginManager::Existing() { return Live().Get(); }

PluginManager* PluginManager::Instance(engine::Engine& engine) {
    // One process holds one live manager. A caller with a different engine gets null rather than a
    // manager tied to the other engine, so the result has to be checked.
    if (PluginManager* live = Live().Get()) {
        if (&live->GetEngine() == &engine) return live;
        engine.GetLog().Error("PluginManager: another engine's plugin is still live");
        return nullptr;
    }
    engine::Node* node = engine.CreateNode(NODE_NAME);
    node->AddComponent<PluginManager>();
    // Adding the component wakes it at once, and Awake fills Live, which is why the new manager
    // can be read back from here.
    return Live().Get();
}

void PluginManager::Awake() {
    engine::Engine& engine = GetEngine();
    // A duplicate leaves before isInstance is set and before any manager exists. Update tests that
    // flag, since the duplicate's manager pointers are still null.
    if (Live().Get() && Live().Get() != this) {
        engine.Destroy(GetNode());
        return;
    }
    Live() = engine::Ref<PluginManager>(this);
    isInstance = true;
    // The root is passed, so a manager placed deeper in a tree takes its whole tree along.
    engine.DontDestroyOnLoad(GetNode()->Root());

    // Settings and app facts come before the managers: the launch record takes the identifier and
    // version from _appInfo, and analytics takes its keys from the current configuration.
    ToviPluginConfig::SetCurrent(ToviPluginConfig::Load(engine.GetResources(), engine.GetLog()));
    _appInfo = AppInfo::Load(engine.GetResources(), engine.GetLog());

    _localization = std::make_unique<LocalizationManager>();
    _localization->MakeActive();
    _ui = std::make_unique<UIManager>(engine);
    _playerInfo = std::make_unique<PlayerInfo>(engine.Prefs(), engine.GetLog(),
                                               PlayerInfo::Launch{_appInfo.bundleIdentifier, _appInfo.version, LaunchClock()});
    _webView = std::make_unique<WebViewManager>(engine);
    // The button receives this manager while it is still being filled: the interface, launch
    // record and web view exist by now, the adverts and analytics are still null.
    _moreAppsThumb = std::make_unique<MoreAppsThumb>(*this);
    _adManager = std::make_unique<AdManager>(engine.GetLog(),
                                             SdkFactory() ? SdkFactory()(engine) : MakeDevelopmentAds(engine));
    // Events are kept in the persistent folder; with none (no preference file) they go
    // nowhere.
    const std::filesystem::path folder = engine.PersistentDataPath();
    const ToviPluginConfig& config = ToviPluginConfig::Current();
    AnalyticsManager::Plugin hooks;
    // The hook captures this manager, which itself owns the analytics manager the hook is handed
    // to.
    hooks.runAsCoroutine = [this](std::function<void()> work) { RunAsCoroutine(std::move(work)); };
    hooks.log = &PluginManager::Log;
    hooks.engineLog = &engine.GetLog();
    // An empty folder is passed on as an empty path. Joining it with the file name would give a
    // bare relative name, and events would land in the working directory.
    _analytics = std::make_unique<AnalyticsManager>(
        std::make_unique<analytics_sdk::LocalEventFile>(folder.empty() ? folder
                                                                       : folder / analytics_sdk::LocalEventFile::FILE_NAME),
        config.ANALYTICS_KEY_IOS, config.ANALYTICS_KEY_ANDROID, std::move(hooks));
}

// The close flag is read and cleared in one atomic step, so a close set by another thread in
// between is not lost. It is cleared even when nobody listens, so a listener added later does not
// hear of an earlier close.
void PluginManager::Update() {
    if (!isInstance) return;
    _ui->Update();
    // A close asked for during an earlier frame is raised now; one the web view's step
    // below brings about waits for the next frame.
    if (_moreAppsThumb->moreAppsClose.exchange(false) && !webViewClosed.Empty()) webViewClosed.Raise(true);
    _webView->Update();
    _adManager->Update();
}

void PluginManager::OnDestroy() {
    // Both conditions keep a duplicate's destruction from clearing the reference to the real
    // instance.
    if (isInstance && Live().Get() == this) Live().Reset();
}

void PluginManager::Log(const std::string&) {}

// A disabled canvas is passed over and the search goes on, first within the same root and then in
// the next one.
engine::Canvas* PluginManager::FetchCanvas() const {
    engine::Scene& scene = GetEngine().ActiveScene();
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        std::vector<engine::Canvas*> canvases;
        scene.Root(i)->GetComponentsInChildren(canvases);
        for (engine::Canvas* canvas : canvases)
            if (canvas->Enabled()) return canvas;
    }
    return nullptr;
}

bool PluginManager::OpenURL(const std::string& url) {
    engine::Log& log = GetEngine().GetLog();
    // The address may come from anywhere; it is not quoted until it has passed the check.
    if (const char* problem = WebAddressProblem(url, WebSchemes::HttpOrHttps)) {
        log.Error(std::string("OpenURL: not a web address: ") + problem);
        return false;
    }
    std::string error;
    // The opener reports failure through its result and may leave `error` empty, which the log
    // line below allows for.
    if (!native_plugin::CurrentUrlOpener().Open(url, error)) {
        log.Error("OpenURL: the system could not open " + url + ": " + (error.empty() ? "no reason given" : error));
        return false;
    }
    return true;
}

engine::TaskHandle PluginManager::RunAsCoroutine(std::function<void()> action) {
    // The action travels as a parameter, which is copied into the coroutine's frame. A capture
    // would live in the lambda object, which is gone when this method returns while the task still
    // waits for its next frame.
    auto actionCoroutine = [](std::function<void()> run) -> engine::Task {
        // Calling an empty std::function throws, so an empty action is skipped and the task just
        // waits its frame.
        if (run) run();
        co_await engine::NextFrame{};
    };
    return StartTask(actionCoroutine(std::move(action)));
}

std::unique_ptr<AssetManager> PluginManager::GetAssetManager(std::string uri) {
    return std::make_unique<AssetManager>(GetEngine(), std::move(uri));
}

// Call this before loading documents that use these component names.
void RegisterPluginComponents() {
    engine::TypeRegistry::Instance().RegisterComponent<PluginManager>("PluginManager");
    RegisterParentalGateComponents();
    RegisterRateUsComponents();
    RegisterWebViewComponents();
    RegisterLocalizationComponents();
}

}  // namespace ToviPlugin
