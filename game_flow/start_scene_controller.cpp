/*
 * Does its work in two moments: Start sets up the music and the cross-promotion button, and
 * StartGame hands over to the play screen. No per-frame update is asked for in between.
 */
#include "game_flow/start_scene_controller.h"

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/web/web_request.h"
#include "services/cross_promotion/more_apps_thumb.h"
#include "services/plugin/plugin_manager.h"

namespace ZirevuVuririz {

StartSceneController::StartSceneController(engine::Node& node) : engine::Component(node) {}

void StartSceneController::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("moreAppsCanvas", moreAppsCanvas);
    visitor.Field("playButton", playButton);
    visitor.Field("loading", loading);
    visitor.Field("frequency", frequency);
}

void StartSceneController::Start() {
    engine::Engine& engine = GetEngine();
    if (engine::AudioSource* music = GetNode()->GetComponent<engine::AudioSource>()) music->Play();
    // Tested before the plugin manager is asked for, so being offline or having no canvas authored
    // skips the plugin here altogether.
    if (engine.Web().Reachability() != engine::NetworkReachability::NotReachable && moreAppsCanvas) {
        if (ToviPlugin::PluginManager* plugin = ToviPlugin::PluginManager::Instance(engine))
            plugin->moreAppsThumb()->DisplayMoreAppsThumb(moreAppsCanvas.Get());
    }
}

void StartSceneController::StartGame() {
    engine::Button* button = playButton.Get();
    // The button's own enabled state is the latch against a double start: the first call clears it
    // below, and a second call returns here before another load is requested. Without a button
    // there is no latch.
    if (button && !button->Enabled()) return;
    if (button) button->SetEnabled(false);
    if (engine::Node* node = loading.Get()) node->SetActive(true);
    GetEngine().Screens().LoadScreenAsync(PLAY_SCREEN);
}

}  // namespace ZirevuVuririz
