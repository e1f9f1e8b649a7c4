/*
 * Samples animation tracks and maps a growing playback head onto clip time. Both samplers search
 * for the first key after the time, so a track's keys must be sorted and not empty. Passes works
 * on the unwrapped head, so it also finds an event in a later loop.
 */
#include "platform/engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

const char* AnimatedPropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Active: return "active";
        case AnimatedProperty::Sprite: return "sprite";
        case AnimatedProperty::Position: return "position";
        case AnimatedProperty::Rotation: return "rotation";
        case AnimatedProperty::Scale: return "scale";
    }
    return "?";
}

const AnimationKey& AnimationTrack::StepKey(float time) const {
    // The last key whose time is not after `time`.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimationKey& key) { return t < key.time; });
    return after == keys.begin() ? keys.front() : *(after - 1);
}

Vector3 AnimationTrack::Linear(float time) const {
    if (time <= keys.front().time) return keys.front().vector;
    if (time >= keys.back().time) return keys.back().vector;
    // The time now lies strictly between the first and last keys, so `after` is neither begin nor
    // end.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimationKey& key) { return t < key.time; });
    const AnimationKey& b = *after;
    const AnimationKey& a = *(after - 1);
    const float span = b.time - a.time;
    if (!(span > 0.0f)) return b.vector;
    const float f = (time - a.time) / span;
    return a.vector + (b.vector - a.vector) * f;
}

float AnimationClip::LocalTime(double head) const {
    if (head <= 0.0) return 0.0f;
    if (!loop) return static_cast<float>(std::min(head, static_cast<double>(duration)));
    return static_cast<float>(std::fmod(head, static_cast<double>(duration)));
}

bool AnimationClip::Passes(float t, double from, double to) const {
    if (!(to > from)) return false;
    if (!loop) return from < t && t <= to;
    // The first pass of the time after `from`: t + k * duration > from.
    const double d = duration;
    // With t 0.5, d 2 and from 4.5, floor(2) + 1 gives k = 3 and the time 6.5; 4.5 itself is
    // excluded.
    double k = std::floor((from - t) / d) + 1.0;
    // A negative `from` can give a pass before the first.
    if (k < 0.0) k = 0.0;
    return t + k * d <= to;
}

}  // namespace engine
