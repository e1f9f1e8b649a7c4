#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/component.h"

namespace engine {

struct AudioClipInfo;

/// A player of one clip at a time, by clip resource path, plus any number of overlapping
/// one-shots. Play state is exact from the clip's length and the clock of the player's
/// group (AudioSystem::Clock, the game time less the time the group was paused): a clip of
/// length L started at clock t plays while the clock is below t + L; a looped one plays
/// until it is stopped. The backend's mixer follows AudioSystem::Voices; this class makes
/// no sound itself.
class AudioSource final : public Component {
public:
    explicit AudioSource(Node& node);
    ~AudioSource() override;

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
    /// Belongs to the music group rather than the effects ("music"); read when a clip starts.
    bool music = false;

    // --- playback -------------------------------------------------------------------
    /// Sets the clip; stops what was playing, one-shots included.
    void SetClip(std::string_view path);
    /// Plays the clip from its start, cutting the clip that was playing (one-shots go on),
    /// in the group it belongs to now. Refused (a Warning line) on a source that is
    /// disabled or on an inactive node. A clip that cannot be loaded never plays;
    /// Resources logs the miss once.
    void Play();
    /// Plays `path` once over whatever is playing, at `volumeScale` times the source's
    /// volume, without touching the source's own clip. Refused like Play.
    void PlayOneShot(std::string_view path, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot.
    void Stop();
    /// True from Play until the clip's end (or until Stop when looped). A paused group
    /// holds its clips: they still count as playing.
    bool IsPlaying() const;
    /// One-shots that have not ended yet.
    size_t OneShotsPlaying() const;
    /// Seconds into the clip while playing (wrapped when looped); 0 otherwise.
    double Time() const;
    /// Length of the current clip in seconds; 0 when there is none or it cannot be loaded.
    double ClipLength() const;
    /// The group this source plays in.
    AudioGroup Group() const { return music ? AudioGroup::Music : AudioGroup::Effects; }
    /// The loudness a mixer should use: volume times the group's, 0 when muted. The group
    /// is the one the playing clip started in.
    float EffectiveVolume() const;
    /// Playing, with an effective volume above 0 and its group not paused: what a mixer
    /// should hear.
    bool Audible() const;
    /// Counts the calls of Play that started the clip, so that a mixer can tell a restart of
    /// the same clip from its continuation.
    uint32_t PlayCount() const { return playCount_; }

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }
    RunningSetKey JoinsRunningSet() const override { return RunningSetKeyOf<AudioSource>(); }

private:
    // The mixer reads the voices.
    friend class AudioSystem;

    struct OneShot {
        const AudioClipInfo* clip = nullptr;
        double startClock = 0.0;
        float volumeScale = 1.0f;
        uint32_t serial = 0;
        AudioGroup group = AudioGroup::Effects;
    };

    const AudioClipInfo* LoadClip() const;
    bool CanPlay(const char* what);
    double Elapsed(AudioGroup group, double startClock) const;
    bool OneShotRunning(const OneShot& shot) const;
    float GroupVolume(AudioGroup group) const;
    /// Adds the voices of this source to a mixer's list.
    void AppendVoices(std::vector<AudioVoice>& out) const;

    bool playing_ = false;
    double startClock_ = 0.0;
    AudioGroup playingGroup_ = AudioGroup::Effects;
    // Looked up in Play; Resources keeps the pointer valid for its life.
    const AudioClipInfo* playingClip_ = nullptr;
    uint32_t playCount_ = 0;
    uint32_t serial_ = 0;
    uint32_t clipSerial_ = 0;
    // Ended one-shots are dropped at the next PlayOneShot.
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
