#include "platform/engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(EngineCore& engine) : engine_(engine) {}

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
    // The players are the running audio sources, in the order they began running; stopping
    // one does not take it out of the set, so the set stays as it is while it is walked.
    for (Component* c : engine_.Running<AudioSource>().Members())
        if (auto* source = static_cast<AudioSource*>(c); source && source->Group() == group) source->Stop();
}

double AudioSystem::Clock(AudioGroup group) const {
    const Group& g = groups_[Index(group)];
    const double now = engine_.Time().time;
    return (g.paused ? g.pausedSince : now) - g.pausedTotal;
}

const std::vector<AudioVoice>& AudioSystem::Voices() {
    voices_.clear();
    for (Component* c : engine_.Running<AudioSource>().Members())
        if (c) static_cast<AudioSource*>(c)->AppendVoices(voices_);
    return voices_;
}

size_t AudioSystem::PlayerCount() const { return engine_.Running<AudioSource>().Count(); }

}  // namespace engine
