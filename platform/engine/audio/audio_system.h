#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/core/object.h"

namespace engine {

class AudioSource;
class EngineCore;

/// The mixer group a player belongs to. Effects are the sounds of things in the scene;
/// music is kept apart so that silencing the effects leaves it alone.
enum class AudioGroup : uint8_t { Effects, Music };
inline constexpr size_t AUDIO_GROUP_COUNT = 2;

/// One sound that should be heard this frame, as a backend's mixer follows it.
struct AudioVoice {
    /// The player that owns the voice.
    InstanceId source = 0;
    /// Tells the voices of one player apart: a new value means a new start (a restart of
    /// the same clip included); the same value on the next frame is the same sound going on.
    uint32_t serial = 0;
    /// Resource path of the clip; stays valid for the life of the engine's resources.
    std::string_view clip;
    /// Loudness to mix at, from 0 to 1: the player's volume times its group's, and 0 when
    /// the player or its group is muted (the voice still runs, so it stays in time).
    float volume = 0.0f;
    bool loop = false;
    /// The group is paused: hold the voice where it is.
    bool paused = false;
    /// Seconds into the clip (wrapped when looped); where a mixer starts or checks the voice.
    double position = 0.0;
    AudioGroup group = AudioGroup::Effects;
};

/// The engine's side of sound: the switches of each group (mute, pause, volume) and the
/// list of voices a backend's mixer plays. Players register while they are enabled and
/// active; nothing here makes a sound.
///
/// Each group has its own clock, the game time less the time the group spent paused, so a
/// paused clip neither advances nor ends, and resumes exactly where it stopped.
class AudioSystem {
public:
    explicit AudioSystem(EngineCore& engine);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// A muted group keeps playing in silence: its players still report IsPlaying.
    void SetMuted(AudioGroup group, bool muted);
    bool Muted(AudioGroup group) const { return groups_[Index(group)].muted; }
    /// A paused group holds its clips where they are until it is resumed.
    void SetPaused(AudioGroup group, bool paused);
    bool Paused(AudioGroup group) const { return groups_[Index(group)].paused; }
    /// Group loudness from 0 to 1; other values are clamped with a Warning line.
    void SetVolume(AudioGroup group, float volume);
    float Volume(AudioGroup group) const { return groups_[Index(group)].volume; }
    /// Stops every player of the group, one-shots included.
    void StopAll(AudioGroup group);

    /// Seconds of game time the group has run unpaused.
    double Clock(AudioGroup group) const;

    /// The voices that should be sounding now, by player in registration order. The list
    /// is rebuilt on each call into storage kept between calls.
    const std::vector<AudioVoice>& Voices();
    /// Players currently registered (enabled and active).
    size_t PlayerCount() const;

private:
    struct Group {
        bool muted = false;
        bool paused = false;
        float volume = 1.0f;
        double pausedTotal = 0.0;
        double pausedSince = 0.0;
    };
    static size_t Index(AudioGroup group) { return static_cast<size_t>(group); }

    EngineCore& engine_;
    std::array<Group, AUDIO_GROUP_COUNT> groups_{};
    std::vector<AudioVoice> voices_;
};

}  // namespace engine
