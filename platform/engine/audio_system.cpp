/*
 * Holds the mute, pause and volume settings of each audio group and builds the voice list from the
 * registered sources. Clock derives a group's time from the game time and the pause totals kept by
 * SetPaused. The player list holds plain pointers, so a source must be unregistered before it is
 * destroyed.
 */
#include "platform/engine/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

void AudioSystem::SetMuted(AudioGroup group, bool muted) { groups_[Index(group)].muted = muted; }

void AudioSystem::SetPaused(AudioGroup group, bool paused) {
    Group& g = groups_[Index(group)];
    // A second pause must not move pausedSince forward, or the time already spent paused would be
    // lost.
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
        if (source->Group() == group) source->Stop();
}

double AudioSystem::Clock(AudioGroup group) const {
    const Group& g = groups_[Index(group)];
    const double now = engine_.Time().time;
    // Paused at 10 and resumed at 14, a group reads 10 throughout the pause and 16 at game time
    // 20.
    return (g.paused ? g.pausedSince : now) - g.pausedTotal;
}

const std::vector<AudioVoice>& AudioSystem::Voices() {
    voices_.clear();
    for (AudioSource* source : players_) source->AppendVoices(voices_);
    return voices_;
}

void AudioSystem::Register(AudioSource* source) {
    // A source listed twice would have its voices added twice.
    if (std::find(players_.begin(), players_.end(), source) == players_.end()) players_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    players_.erase(std::remove(players_.begin(), players_.end(), source), players_.end());
}

}  // namespace engine
