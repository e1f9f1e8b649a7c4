#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace engine {

struct AudioClipInfo;

/// A player of one sound at a time, by clip resource path. Play state is exact from the
/// clip's length and the engine's game time (Engine::Time().time): a clip of length L
/// started at time t plays while time < t + L; a looped one plays until it is stopped.
/// The mixer of a backend reads this state; this class makes no sound itself.
class AudioSource final : public Component {
public:
    explicit AudioSource(Node& node);

    // --- authored fields ------------------------------------------------------------
    /// Resource path of the clip ("clip"); empty for none. Use SetClip to change it.
    std::string clip;
    /// Start again from the beginning at the end of the clip ("loop").
    bool loop = false;
    /// Loudness from 0 to 1 ("volume").
    float volume = 1.0f;
    /// Play the clip each time the source becomes enabled and active ("playOnAwake").
    bool playOnAwake = true;
    /// Keep playing silently ("mute"): a muted source still reports IsPlaying.
    bool mute = false;

    // --- playback -------------------------------------------------------------------
    /// Sets the clip; stops what was playing.
    void SetClip(std::string_view path);
    /// Plays the clip from its start, cutting whatever was playing. Refused (a Warning
    /// line) on a source that is disabled or on an inactive node. A clip that cannot be
    /// loaded never plays; Resources logs the miss once.
    void Play();
    void Stop();
    /// True from Play until the clip's end (or until Stop when looped).
    bool IsPlaying() const;
    /// Seconds into the clip while playing (wrapped when looped); 0 otherwise.
    double Time() const;
    /// Length of the current clip in seconds; 0 when there is none or it cannot be loaded.
    double ClipLength() const;
    /// Playing, not muted and with volume above 0: what a mixer should hear.
    bool Audible() const;
    /// Counts the calls of Play that started the clip, so that a mixer can tell a restart of
    /// the same clip from its continuation.
    uint32_t PlayCount() const { return playCount_; }

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }

private:
    const AudioClipInfo* LoadClip() const;

    bool playing_ = false;
    double startTime_ = 0.0;
    // Looked up in Play; Resources keeps the pointer valid for its life.
    const AudioClipInfo* playingClip_ = nullptr;
    uint32_t playCount_ = 0;
};

}  // namespace engine
