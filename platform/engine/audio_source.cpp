/*
 * Works out whether one clip is playing, and how far in, from the game time noted when it started.
 * Play stores the clip info and start time; IsPlaying, Time and Audible compute their answers from
 * these on each call, so no per-frame update is needed. SetClip and OnDisable both go through
 * Stop, which forgets the stored clip.
 */
#include "platform/engine/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/resources.h"

namespace engine {

AudioSource::AudioSource(Node& node) : Component(node) {}

const AudioClipInfo* AudioSource::LoadClip() const {
    if (clip.empty()) return nullptr;
    return GetEngine().GetResources().LoadAudioClip(clip);
}

void AudioSource::SetClip(std::string_view path) {
    Stop();
    clip = std::string(path);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        GetEngine().GetLog().Warning("Cannot play a disabled audio source", GetNode()->Name(), GetInstanceID());
        return;
    }
    // Comes before the clip checks, so a Play that finds no clip still ends the earlier sound.
    Stop();
    if (clip.empty()) return;
    const AudioClipInfo* info = LoadClip();
    if (!info) return;
    playingClip_ = info;
    playing_ = true;
    startTime_ = GetEngine().Time().time;
    // Reached only once clip info was found, so refused or failed calls leave the count alone.
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    playingClip_ = nullptr;
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || !playingClip_) return false;
    const double length = playingClip_->length;
    // The negated test rejects a NaN length along with zero, which keeps both out of the fmod in
    // Time.
    if (!(length > 0.0)) return false;
    if (loop) return true;
    return GetEngine().Time().time < startTime_ + length;
}

double AudioSource::Time() const {
    if (!IsPlaying()) return 0.0;
    const double elapsed = std::max(0.0, GetEngine().Time().time - startTime_);
    return loop ? std::fmod(elapsed, playingClip_->length) : elapsed;
}

double AudioSource::ClipLength() const {
    const AudioClipInfo* info = playingClip_ ? playingClip_ : LoadClip();
    return info ? info->length : 0.0;
}

bool AudioSource::Audible() const { return IsPlaying() && !mute && volume > 0.0f; }

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("clip", clip);
    visitor.Field("loop", loop);
    visitor.Field("volume", volume);
    visitor.Field("playOnAwake", playOnAwake);
    visitor.Field("mute", mute);
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        GetEngine().GetLog().Warning("AudioSource volume must lie in 0..1; clamped", GetNode()->Name(), GetInstanceID());
        // std::clamp would return NaN unchanged, so NaN is turned into full volume separately.
        volume = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
    }
}

}  // namespace engine
