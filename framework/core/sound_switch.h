#pragma once

namespace Core {

/// The global switch that mutes every entity sound. The scene manager owns the setting
/// (it turns it off while rooms switch and while a full-screen advert shows); entities
/// only read it.
class SoundSwitch {
public:
    SoundSwitch() = delete;
    static bool Enabled() { return enabled; }
    static void SetEnabled(bool on) { enabled = on; }

private:
    static inline bool enabled = true;
};

}  // namespace Core
