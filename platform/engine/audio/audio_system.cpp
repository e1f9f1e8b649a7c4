#include "platform/engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

void AudioSystem::SetMuted(AudioGroup group, bool muted) { groups_[Index(group)].muted = muted; }

void AudioSystem::SetPaused(AudioGroup group, bool paused) {
    Group& g = groups_[Index(group)];
    if (g.paused == paused) return;
    const double now = engine_.Time().time;
    if (paused)
        g.pausedSince = now;
    else
        g.pausedTotal += now - g.pausedSince;
    g.paused = paused;
}

void AudioSystem::SetVolume(AudioGroup group, float volume) {
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        engine_.GetLog().Warning("Audio group volume must lie in 0..1; clamped");
        volume = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
    }
    groups_[Index(group)].volume = volume;
}

void AudioSystem::StopAll(AudioGroup group) {
    // Stopping does not unregister, so the list stays as it is while it is walked.
    for (AudioSource* source : players_)
        if (source && source->Group() == group) source->Stop();
}

double AudioSystem::Clock(AudioGroup group) const {
    const Group& g = groups_[Index(group)];
    const double now = engine_.Time().time;
    return (g.paused ? g.pausedSince : now) - g.pausedTotal;
}

const std::vector<AudioVoice>& AudioSystem::Voices() {
    voices_.clear();
    for (AudioSource* source : players_)
        if (source) source->AppendVoices(voices_);
    return voices_;
}

void AudioSystem::Register(AudioSource* source) {
    if (source->slot_ != AudioSource::NO_SLOT) return;
    source->slot_ = players_.size();
    players_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    if (source->slot_ == AudioSource::NO_SLOT) return;
    players_[source->slot_] = nullptr;
    source->slot_ = AudioSource::NO_SLOT;
    if (++holes_ * 2 > players_.size()) Compact();
}

void AudioSystem::Compact() {
    size_t kept = 0;
    for (AudioSource* source : players_) {
        if (!source) continue;
        source->slot_ = kept;
        players_[kept++] = source;
    }
    players_.resize(kept);
    holes_ = 0;
}

}  // namespace engine
