/*
 * Keeps one room of the play screen active at a time, and saves and restores the state of the
 * rooms between launches. Awake names the rooms' objects, reads the kept world and opens the first
 * room; Start then finds the palette, joins it to the current room and starts the restore task.
 * SetScene, SetCurrentRoom and the restore all switch rooms through ChangeScene. pendingWorld ties
 * loading, restoring and saving together: while it is set, KeepWorld writes nothing.
 */
#include "game_flow/scene_manager.h"

#include <cmath>

#include "game_flow/game_manager.h"
#include "game_flow/kept_world/kept_world.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "services/plugin/plugin_manager.h"
#include "world/palette/i_e_palette.h"

namespace Core {

namespace {
/// The overlay label: 150 x 20 pixels, its top left corner 5 % in from the screen's top
/// left corner.
constexpr engine::Vector2 OVERLAY_AT{0.05f, 0.95f};
constexpr engine::Vector2 OVERLAY_SIZE{150.0f, 20.0f};
constexpr int32_t OVERLAY_SORTING_ORDER = 1000;
}  // namespace

SceneManager::SceneManager(engine::Node& node) : IRoomKeeper(node) {}

// Defined here, where KeptWorld and KeptWorldData are complete types: the header only declares
// them, and unique_ptr needs the full type to delete.
SceneManager::~SceneManager() = default;

void SceneManager::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("backgroundMusic", backgroundMusic);
    visitor.Field("iSystems", iSystems);
    visitor.Field("frequency", frequency);
    visitor.Field("guiStyle", guiStyleFontSize);
}

// --- creation and start -----------------------------------------------------------------

void SceneManager::Awake() {
    instance = this;
    MakeOverlay();
    // Named before anything moves: the rooms are as their documents made them.
    keptWorld = std::make_unique<GameFlow::KeptWorld>(GetEngine());
    for (const auto& ref : iSystems)
        if (Systems::InteractiveSystem* room = ref.Get()) keptWorld->Index(*room->GetNode());
    // From here until RestoreKeptWorld ends pendingWorld is set, so a pause in between cannot save
    // a half-restored layout over the file.
    if (std::optional<GameFlow::KeptWorldData> kept = GameFlow::KeptWorldFile::Load(GetEngine())) {
        pendingWorld = std::make_unique<GameFlow::KeptWorldData>(std::move(*kept));
    }
    // The first room goes off too, so that ChangeScene turns it on like any other; currentISystem
    // is still empty, so its same-room check lets that call through.
    for (const auto& ref : iSystems)
        if (Systems::InteractiveSystem* room = ref.Get()) room->GetNode()->SetActive(false);
    if (!iSystems.empty()) ChangeScene(iSystems.front().Get());
}

void SceneManager::Start() {
    // The palette is looked for only now: the manager's own creation runs before that of the
    // nodes below it, whose components have not been made ready yet.
    if (!palette) palette = GetNode()->GetComponentInChildren<Enitites::IEPalette>();
    Enitites::IEPalette* strip = palette.Get();
    Systems::InteractiveSystem* current = currentISystem.Get();
    // The copies are made when the palette first joins a room, under that room's camera;
    // they are named from where the palette stands in the document.
    const std::string paletteAt = strip ? strip->GetNode()->PathFrom(nullptr) : std::string();
    if (strip && current && strip->GetISystem() != current) strip->SwitchISystem(current);
    if (strip && keptWorld) keptWorld->Index(*strip->GetNode(), paletteAt);
    // Does nothing when Awake's choice still stands; if another room was made current in between,
    // this returns to the first.
    if (!iSystems.empty()) ChangeScene(iSystems.front().Get());
    if (GameManager* game = GameManager::Instance()) game->ShowBackButton(true);
    if (!backgroundMusic.empty()) {
        engine::AudioSource* player = GetNode()->AddComponent<engine::AudioSource>();
        player->playOnAwake = false;
        player->loop = true;
        player->music = true;
        player->SetClip(backgroundMusic);
        player->Play();
        music = player;
    }
    // Started last, because the restore is handed the palette, which is found and indexed above.
    if (pendingWorld) StartTask(RestoreKeptWorld());
}

// --- the kept world ---------------------------------------------------------------------

void SceneManager::OnApplicationPause(bool paused) {
    if (paused) KeepWorld();
}

void SceneManager::KeepWorld() {
    if (!keptWorld || IsRestoring()) return;
    engine::Engine& engine = GetEngine();
    if (GameFlow::KeptWorldFile::PathOf(engine).empty()) return;
    std::vector<Systems::InteractiveSystem*> rooms;
    // Empty references go into the list as null, so Capture can be given null rooms.
    for (const auto& ref : iSystems) rooms.push_back(ref.Get());
    GameFlow::KeptWorldData data = keptWorld->Capture(rooms, palette.Get(), currentISystem.Get());
    // Without a live plugin manager the version stays empty and the world is saved all the same.
    if (ToviPlugin::PluginManager* plugin = ToviPlugin::PluginManager::Existing())
        data.game = plugin->appInfo().version;
    GameFlow::KeptWorldFile::Save(engine, data);
}

engine::Task SceneManager::RestoreKeptWorld() {
    // The first room starts in the frame after the screen's creation.
    co_await engine::NextFrame{};
    // This reference points into pendingWorld and is used across the waits below, so pendingWorld
    // must not be reset before the last use of data.
    const GameFlow::KeptWorldData& data = *pendingWorld;
    std::vector<Systems::InteractiveSystem*> rooms;
    for (const auto& ref : iSystems) rooms.push_back(ref.Get());
    keptWorld->RestorePalette(data, rooms, palette.Get());
    Systems::InteractiveSystem* kept = nullptr;
    for (const auto& ref : iSystems) {
        Systems::InteractiveSystem* room = ref.Get();
        if (!room) continue;
        const std::string& name = room->GetNode()->Name();
        // Checked before the skip below, so the room the player left is found even when nothing in
        // it was kept.
        if (name == data.currentRoom) kept = room;
        if (!GameFlow::KeptWorld::Keeps(data, name)) continue;
        // The current room needs no switch or extra frame: it has had the wait at the top of this
        // task.
        if (room != currentISystem.Get()) {
            ChangeScene(room);
            co_await engine::NextFrame{};
        }
        keptWorld->RestoreRoom(data, *room, palette.Get());
    }
    if (!kept && !data.currentRoom.empty())
        GetEngine().GetLog().Warning("Kept world: room " + data.currentRoom + " is not in the play screen; skipped");
    if (!kept && !iSystems.empty()) kept = iSystems.front().Get();
    keptWorld->RestoreCameras(data, rooms);
    // A null room or the one already current is ignored, so this is harmless when the loop ended
    // on the right room.
    ChangeScene(kept);
    // Ends the restore: IsRestoring turns false and KeepWorld may write again.
    pendingWorld.reset();
}

void SceneManager::MakeOverlay() {
    engine::Engine& engine = GetEngine();
    engine::Node* canvasNode = engine.CreateNode("Debug Overlay", GetNode());
    auto* canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->sortingOrder = OVERLAY_SORTING_ORDER;
    engine::Node* label = engine.CreateNode("FPS", canvasNode);
    engine::RectTransform* rect = engine::RectTransform::GetOrAdd(*label);
    // Equal anchors make a single point, so sizeDelta is the label's full size. On a canvas 1000
    // by 800 the point lies 50 from the left and 760 from the bottom, which is 40 below the top.
    rect->anchorMin = rect->anchorMax = OVERLAY_AT;
    rect->pivot = {0.0f, 1.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = OVERLAY_SIZE;
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = guiStyleFontSize;
    text->raycastTarget = false;
    overlayText = text;
}

void SceneManager::Update() {
    engine::Text* text = overlayText.Get();
    if (text && text->text != fps) text->text = fps;
}

// --- rooms ------------------------------------------------------------------------------

void SceneManager::SetScene(Systems::InteractiveSystem* room) {
    if (SceneManager* manager = Instance())
        manager->ChangeScene(room);
}

void SceneManager::SetCurrentRoom(Systems::InteractiveSystem* room) { ChangeScene(room); }

void SceneManager::ChangeScene(Systems::InteractiveSystem* room) {
    // Leaving here also avoids a needless mute when the room does not change.
    if (!room || room == currentISystem.Get()) return;
    Enitites::IEPalette* strip = palette.Get();
    // Hidden at once, which also brings the old room's camera back to its resting height.
    if (strip && strip->GetISystem() && strip->IsShowing()) strip->TogglePalette(false);
    if (Systems::InteractiveSystem* current = currentISystem.Get()) current->GetNode()->SetActive(false);
    StartTask(DisableSound(SWITCH_MUTE_SECONDS));
    // Set before the room is switched on, so that code run by its activation already sees it as
    // CurrentRoom.
    currentISystem = room;
    room->GetNode()->SetActive(true);
    if (strip) strip->SwitchISystem(room);
}

// --- sound ------------------------------------------------------------------------------

void SceneManager::StopAudio() {
    audioStopped = true;
    soundEnabled = false;
}

void SceneManager::ResumeAudio() {
    // Sound returns at once, even if a room switch's mute is still counting.
    audioStopped = false;
    soundEnabled = true;
}

engine::Task SceneManager::DisableSound(float seconds) {
    soundEnabled = false;
    float remaining = seconds;
    // The current frame's time is taken off before waiting: 0.5 s at 0.2 s a frame leaves 0.3,
    // 0.1, then -0.1, so three waits. Zero or less does not wait at all.
    while (remaining > 0.0f) {
        remaining -= GetEngine().Time().deltaTime;
        co_await engine::NextFrame{};
    }
    soundEnabled = !audioStopped;
}

// --- debug overlay ----------------------------------------------------------------------

engine::Task SceneManager::FPS() {
    const engine::FrameTime& time = GetEngine().Time();
    int lastFrame = time.frameCount;
    double lastTime = time.realtimeSinceStartup;
    while (true) {
        co_await engine::WaitSeconds{frequency};
        // Measured rather than taken from frequency, since a wait ends on a frame and can run
        // over: 61 frames in 1.02 s give 59.8, shown as 60.
        const double elapsed = time.realtimeSinceStartup - lastTime;
        const int frames = time.frameCount - lastFrame;
        // With no time elapsed the old text stays, which avoids a division by zero.
        if (elapsed > 0.0) fps = "FPS: " + std::to_string(static_cast<long>(std::lround(frames / elapsed)));
        lastFrame = time.frameCount;
        lastTime = time.realtimeSinceStartup;
    }
}

}  // namespace Core
