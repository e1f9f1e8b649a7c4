/*
 * Computes each curve as a fraction of the distance from start to end, then adds start. The
 * functions keep no state and do not clamp the progress, so a caller that needs bounds applies
 * them first.
 */
#include "framework/library/easing.h"

#include <cmath>

namespace Library::Easing {

float Linear(float start, float end, float value) { return (end - start) * value + start; }

float EaseInQuad(float start, float end, float value) {
    end -= start;
    return end * value * value + start;
}

float EaseOutQuad(float start, float end, float value) {
    end -= start;
    // Halfway through, the factor is -0.5 * -1.5 = 0.75, so three quarters of the distance is
    // already covered.
    return -end * value * (value - 2.0f) + start;
}

float EaseOutCirc(float start, float end, float value) {
    value -= 1.0f;
    end -= start;
    return end * std::sqrt(1.0f - value * value) + start;
}

float EaseOutCubic(float start, float end, float value) {
    value -= 1.0f;
    end -= start;
    return end * (value * value * value + 1.0f) + start;
}

float EaseOutBounce(float start, float end, float value) {
    end -= start;
    // 7.5625 is 2.75 squared, so this first parabola reaches exactly 1 at its upper limit.
    if (value < 1.0f / 2.75f) return end * (7.5625f * value * value) + start;
    if (value < 2.0f / 2.75f) {
        // Centred on the rebound's turning point, where the factor is 0.75; at both edges the
        // square adds 0.25 and it touches 1 again.
        value -= 1.5f / 2.75f;
        return end * (7.5625f * value * value + 0.75f) + start;
    }
    if (value < 2.5f / 2.75f) {
        value -= 2.25f / 2.75f;
        return end * (7.5625f * value * value + 0.9375f) + start;
    }
    value -= 2.625f / 2.75f;
    return end * (7.5625f * value * value + 0.984375f) + start;
}

}  // namespace Library::Easing
