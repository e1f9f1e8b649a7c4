/*
 * Connects the adverts, the audio and the analytics hook when the component awakes. The audio
 * hooks and the event sink are set at each awake, whereas the authored unit identifiers are used
 * only if the advert manager is not initialized yet.
 */
#include "game_flow/services_start_up.h"

#include "framework/stub.h"
#include "game_flow/scene_manager.h"
#include "platform/engine/core/fields.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/plugin/plugin_manager.h"

namespace Core {

void ServicesStartUp::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("rewardAdAndroid", rewardAdAndroid);
    visitor.Field("rewardAdIos", rewardAdIos);
    visitor.Field("interstitialAdAndroid", interstitialAdAndroid);
    visitor.Field("interstitialAdIos", interstitialAdIos);
}

void ServicesStartUp::Awake() {
    ToviPlugin::PluginManager* plugin = ToviPlugin::PluginManager::Instance(GetEngine());
    if (!plugin) return;  // the plugin has said why
    ToviPlugin::AdManager* ads = plugin->adManager();
    ads->SetAudioHooks(&SceneManager::StopAudio, &SceneManager::ResumeAudio);
    Stub::SetSink([](const std::string& name, const std::vector<std::string>& parameters) {
        // Looks the manager up at each event instead of capturing `plugin`, so an event logged
        // when Existing() gives null is dropped.
        if (ToviPlugin::PluginManager* live = ToviPlugin::PluginManager::Existing()) live->analytics()->LogEvent(name, parameters);
    });
    if (!ads->Initialized())
        ads->Init({rewardAdAndroid, rewardAdIos}, {interstitialAdAndroid, interstitialAdIos});
}

}  // namespace Core
