#pragma once

#include "framework/library/easing.h"
#include "platform/engine/core/math.h"

namespace Library::Extensions {

namespace detail {
/// Clamps a progress to [0, 1]; NaN counts as 0, so a broken progress never moves anything.
inline float ClampProgress(float alpha) { return alpha >= 1.0f ? 1.0f : (alpha > 0.0f ? alpha : 0.0f); }

/// One eased component. At full progress the result is `end` itself: every equation in use
/// ends there mathematically, but (end - start) + start can miss it by a rounding step.
inline float EaseComponent(EasingFunction function, float start, float end, float alpha) {
    if (alpha >= 1.0f) return end;
    return (function ? function : &Easing::Linear)(start, end, alpha);
}
}  // namespace detail

/// Helpers that return a changed copy of a 2D vector; the argument is never modified.
struct Vector2Extension {
    static engine::Vector2 SetX(engine::Vector2 v, float x) { return {x, v.y}; }
    static engine::Vector2 SetY(engine::Vector2 v, float y) { return {v.x, y}; }
    static engine::Vector2 SetXY(engine::Vector2, float x, float y) { return {x, y}; }

    /// Each component eased from start to end with `alpha` clamped to [0, 1] first; a null
    /// equation eases linearly.
    static engine::Vector2 Lerp(engine::Vector2 start, engine::Vector2 end, float alpha, EasingFunction function) {
        float a = detail::ClampProgress(alpha);
        return {detail::EaseComponent(function, start.x, end.x, a), detail::EaseComponent(function, start.y, end.y, a)};
    }
};

/// Helpers that return a changed copy of a 3D vector; the argument is never modified.
struct Vector3Extension {
    static engine::Vector3 SetX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vector3 SetY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vector3 SetZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static engine::Vector3 SetXYZ(engine::Vector3, float x, float y, float z) { return {x, y, z}; }
    static engine::Vector3 Clone(engine::Vector3 v) { return v; }

    /// Each component eased from start to end with `alpha` clamped to [0, 1] first; a null
    /// equation eases linearly. At alpha 1 the result is exactly `end`.
    static engine::Vector3 Lerp(engine::Vector3 start, engine::Vector3 end, float alpha, EasingFunction function) {
        float a = detail::ClampProgress(alpha);
        return {detail::EaseComponent(function, start.x, end.x, a), detail::EaseComponent(function, start.y, end.y, a),
                detail::EaseComponent(function, start.z, end.z, a)};
    }
};

}  // namespace Library::Extensions
