#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/sound_switch.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"
#include "world/room_switch/i_room_keeper.h"

namespace engine {
class AudioSource;
class Text;
}

namespace Core::Enitites {
class IEPalette;
}

namespace GameFlow {
class KeptWorld;
struct KeptWorldData;
}  // namespace GameFlow

namespace Core {

/// The play screen's keeper of rooms: all rooms of the police station are on the screen at
/// once and exactly one is active. It switches between them, moves the character palette
/// to the current room, plays the looped background music and owns the global switch that
/// mutes every entity sound. It lives on a node of the play screen and is reached through
/// Instance(); room switches reach it as their IRoomKeeper.
class SceneManager : public Systems::IRoomKeeper {
public:
    /// Seconds of silence for entity sounds after each room switch, while the new room's
    /// objects fall into place.
    static constexpr float SWITCH_MUTE_SECONDS = 0.5f;
    static constexpr float DEFAULT_FONT_SIZE = 35.0f;

    explicit SceneManager(engine::Node& node);
    ~SceneManager() override;

    // --- data -------------------------------------------------------------------------
    /// The global sound switch: every entity sound is skipped while it is false. It is the
    /// one flag IEntity::PlaySound reads (SoundSwitch keeps it below the game flow); the
    /// manager is its only writer. Static: it keeps its value across screens.
    static inline bool& soundEnabled = SoundSwitch::enabled;
    /// The live manager, set when its node is created; none once it is gone.
    static SceneManager* Instance() { return instance.Get(); }

    /// Looped music of the play screen ("backgroundMusic"); empty means silence.
    std::string backgroundMusic;
    /// Every room; the first is the starting room ("iSystems").
    std::vector<engine::Ref<Systems::InteractiveSystem>> iSystems;
    /// The active room.
    engine::Ref<Systems::InteractiveSystem> currentISystem;
    /// Seconds between refreshes of the frame-rate text ("frequency").
    float frequency = 1.0f;
    /// The frame-rate text of the debug overlay; empty shows nothing.
    std::string fps;
    /// Font size of the debug overlay ("guiStyle").
    float guiStyleFontSize = DEFAULT_FONT_SIZE;
    /// The character palette: the first active one below the manager's node.
    engine::Ref<Enitites::IEPalette> palette;

    // --- operations -------------------------------------------------------------------
    /// Makes `room` the current room on the live manager; nothing when it already is.
    static void SetScene(Systems::InteractiveSystem* room);
    /// Entity sounds off and on, for a full-screen advert. While stopped, the end of a room
    /// switch's mute leaves them off.
    static void StopAudio();
    static void ResumeAudio();

    void SetCurrentRoom(Systems::InteractiveSystem* room) override;
    Systems::InteractiveSystem* CurrentRoom() const override { return currentISystem.Get(); }

    /// Mutes entity sounds for `seconds` of game time. Each call counts on its own: the
    /// earliest to end turns sound back on, even while a later one is still counting,
    /// unless StopAudio holds it off.
    engine::Task DisableSound(float seconds);
    /// Refreshes `fps` every `frequency` seconds with the frames per real second since its
    /// previous refresh. Nothing starts it; a developer does, to see the frame rate.
    engine::Task FPS();
    /// The node of the debug overlay's text.
    engine::Text* OverlayText() const { return overlayText.Get(); }
    /// The player of the background music, once it plays.
    engine::AudioSource* Music() const { return music.Get(); }

    // --- the world kept across launches (docs/kept-world.md) ---------------------------
    /// Saves where everything is to the persistent folder; nothing when the run keeps no
    /// files, and nothing while a kept world is being put back (the file still holds it).
    void KeepWorld();
    /// True from the screen's creation until the kept world is back in place.
    bool IsRestoring() const { return pendingWorld != nullptr; }
    /// The names and captures of the kept world.
    GameFlow::KeptWorld* Kept() const { return keptWorld.get(); }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    /// Sets the instance, makes the overlay, switches every room off and the first on.
    void Awake() override;
    /// Moves the palette to the current room, then starts the music.
    void Start() override;
    /// Shows `fps` on the overlay.
    void Update() override;
    /// Going to the background keeps the world.
    void OnApplicationPause(bool paused) override;
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }

private:
    void ChangeScene(Systems::InteractiveSystem* room);
    void MakeOverlay();
    /// Puts the kept world back room by room: each room is made current and left one frame
    /// to start, so that its authored props have settled before the kept ones are placed.
    engine::Task RestoreKeptWorld();

    static inline engine::Ref<SceneManager> instance;
    /// StopAudio's hold, which outlasts a room switch; soundEnabled stays the one flag
    /// entities read.
    static inline bool audioStopped = false;
    engine::Ref<engine::Text> overlayText;
    engine::Ref<engine::AudioSource> music;
    std::unique_ptr<GameFlow::KeptWorld> keptWorld;
    /// The kept world read at creation, until it is back in place.
    std::unique_ptr<GameFlow::KeptWorldData> pendingWorld;
};

/// A component with no fields and no behaviour, kept because scenes name it.
class DebugBehaviour : public engine::Component {
public:
    explicit DebugBehaviour(engine::Node& node) : engine::Component(node) {}

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

}  // namespace Core
