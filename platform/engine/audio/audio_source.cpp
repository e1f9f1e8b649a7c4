/*
 * Works out what a source is playing by storing start times on a group's clock and comparing them
 * with clip lengths when asked, so nothing has to run per frame. Play and PlayOneShot look up the
 * clip, then note its group, that group's clock and a serial from one shared counter. IsPlaying
 * and Time answer from this state, and AppendVoices turns it into the entries that
 * AudioSystem::Voices collects. The main clip has a single slot, while one-shots gather in a
 * vector.
 */
#include "platform/engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"

namespace engine {

namespace {

// NaN is caught first because std::clamp would hand it back unchanged. NaN becomes 1, 1.5 becomes
// 1 and -0.2 becomes 0.
float ClampVolume(float volume) { return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

AudioSource::AudioSource(Node& node) : Component(node) {}

AudioSource::~AudioSource() = default;

const AudioClipInfo* AudioSource::LoadClip() const {
    if (clip.empty()) return nullptr;
    return GetCore().System<Resources>().LoadAudioClip(clip);
}

void AudioSource::SetClip(std::string_view path) {
    Stop();
    clip = std::string(path);
}

// `what` is the phrase put into the warning, as in "Cannot play a one-shot on a disabled audio
// source".
bool AudioSource::CanPlay(const char* what) {
    if (IsActiveAndEnabled()) return true;
    GetCore().GetLog().Warning(std::string("Cannot ") + what + " on a disabled audio source", GetNode()->Name(),
                                 GetInstanceID());
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    // Cleared before the lookup, so an empty or unloadable clip still ends the old sound. Calling
    // Stop here instead would also drop the one-shots.
    playing_ = false;
    playingClip_ = nullptr;
    if (clip.empty()) return;
    const AudioClipInfo* info = LoadClip();
    if (!info) return;
    playingClip_ = info;
    playing_ = true;
    // The group is stored because `music` may change during play, and startClock_ only has meaning
    // on the clock it was read from.
    playingGroup_ = Group();
    startClock_ = GetCore().System<AudioSystem>().Clock(playingGroup_);
    ++playCount_;
    // Play, a one-shot and Play again take serials 1, 2 and 3, while playCount_ ends at 2.
    clipSerial_ = ++serial_;
}

void AudioSource::PlayOneShot(std::string_view path, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (path.empty()) return;
    const AudioClipInfo* info = GetCore().System<Resources>().LoadAudioClip(path);
    if (!info || !(info->length > 0.0)) return;
    // Keeps the vector from growing with each shot fired; the shots still running stay in start
    // order.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [this](const OneShot& shot) { return !OneShotRunning(shot); }),
                    oneShots_.end());
    OneShot shot;
    shot.clip = info;
    shot.group = Group();
    shot.startClock = GetCore().System<AudioSystem>().Clock(shot.group);
    shot.volumeScale = ClampVolume(volumeScale);
    shot.serial = ++serial_;
    oneShots_.push_back(shot);
}

void AudioSource::Stop() {
    playing_ = false;
    playingClip_ = nullptr;
    oneShots_.clear();
}

double AudioSource::Elapsed(AudioGroup group, double startClock) const {
    return std::max(0.0, GetCore().System<AudioSystem>().Clock(group) - startClock);
}

bool AudioSource::OneShotRunning(const OneShot& shot) const {
    return Elapsed(shot.group, shot.startClock) < shot.clip->length;
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || !playingClip_) return false;
    const double length = playingClip_->length;
    // Zero, negative and NaN lengths all count as not playing, even when looped. Time relies on
    // this, as fmod by 0 gives NaN.
    if (!(length > 0.0)) return false;
    if (loop) return true;
    // playing_ stays true after the clip runs out, so readers must call IsPlaying rather than test
    // the flag.
    return Elapsed(playingGroup_, startClock_) < length;
}

size_t AudioSource::OneShotsPlaying() const {
    return static_cast<size_t>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                             [this](const OneShot& shot) { return OneShotRunning(shot); }));
}

double AudioSource::Time() const {
    if (!IsPlaying()) return 0.0;
    const double elapsed = Elapsed(playingGroup_, startClock_);
    // With a 3 second clip, 7.5 elapsed seconds give 1.5 when looped.
    return loop ? std::fmod(elapsed, playingClip_->length) : elapsed;
}

double AudioSource::ClipLength() const {
    // A clip in play takes precedence over the `clip` field; otherwise asking for the length may
    // load the clip.
    const AudioClipInfo* info = playingClip_ ? playingClip_ : LoadClip();
    return info ? info->length : 0.0;
}

float AudioSource::GroupVolume(AudioGroup group) const {
    const AudioSystem& audio = GetCore().System<AudioSystem>();
    return audio.Muted(group) ? 0.0f : audio.Volume(group);
}

float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : volume * GroupVolume(playing_ ? playingGroup_ : Group());
}

bool AudioSource::Audible() const {
    return IsPlaying() && EffectiveVolume() > 0.0f && !GetCore().System<AudioSystem>().Paused(playingGroup_);
}

void AudioSource::AppendVoices(std::vector<AudioVoice>& out) const {
    const AudioSystem& audio = GetCore().System<AudioSystem>();
    // Muted and paused sounds are still listed, with volume 0 or the paused flag, so their
    // position keeps being reported. A source at 0.8 with a shot scale of 0.5 in a group at 0.5
    // gives a voice at 0.2.
    const float own = mute ? 0.0f : volume;
    if (IsPlaying()) {
        AudioVoice voice;
        voice.source = GetInstanceID();
        voice.serial = clipSerial_;
        voice.clip = playingClip_->path;
        voice.volume = own * GroupVolume(playingGroup_);
        voice.loop = loop;
        voice.paused = audio.Paused(playingGroup_);
        voice.position = Time();
        voice.group = playingGroup_;
        out.push_back(voice);
    }
    for (const OneShot& shot : oneShots_) {
        if (!OneShotRunning(shot)) continue;
        AudioVoice voice;
        voice.source = GetInstanceID();
        voice.serial = shot.serial;
        voice.clip = shot.clip->path;
        voice.volume = own * shot.volumeScale * GroupVolume(shot.group);
        voice.paused = audio.Paused(shot.group);
        voice.position = Elapsed(shot.group, shot.startClock);
        voice.group = shot.group;
        out.push_back(voice);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("clip", clip);
    visitor.Field("loop", loop);
    visitor.Field("volume", volume);
    visitor.Field("playOnAwake", playOnAwake);
    visitor.Field("mute", mute);
    visitor.Field("music", music);
    // Tested after the visit, so a value the visitor wrote is checked too. The negated form also
    // catches NaN, for which both comparisons are false.
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        GetCore().GetLog().Warning("AudioSource volume must lie in 0..1; clamped", GetNode()->Name(), GetInstanceID());
        volume = ClampVolume(volume);
    }
}

}  // namespace engine
