#pragma once

namespace Core {

class SceneManager;
struct SoundSwitchForTests;

/// Where the global switch that mutes every entity sound is kept, so that entities
/// (IEntity::PlaySound) can read it from below the game flow. The scene manager owns it:
/// SceneManager::soundEnabled is this very flag, and the manager is its only writer (it
/// turns it off while rooms switch and while a full-screen advert shows). True at start.
class SoundSwitch {
public:
    SoundSwitch() = delete;
    static bool Enabled() { return enabled; }

private:
    friend class SceneManager;
    // The framework's own tests, which run without a scene manager.
    friend struct SoundSwitchForTests;
    static inline bool enabled = true;
};

}  // namespace Core
