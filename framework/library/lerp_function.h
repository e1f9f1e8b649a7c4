#pragma once

#include <functional>
#include <optional>

#include "framework/library/easing.h"

namespace Core::Enitites {
class IObject;
}

namespace Library {

/// Called with the moved object when a motion ends normally.
using IObjectDelegate = std::function<void(Core::Enitites::IObject*)>;

/// Progress at which the ease-out-bounce equation first reaches its end value (4/11);
/// a motion with a landing sound plays it at the first step past this progress.
constexpr float GROUND_HIT_PROGRESS = 0.36363637f;

/// Describes one motion that an object's MoveTo follows. A plain value: whoever makes it
/// owns it and MoveTo only reads it.
///
/// The motion's progress starts at 0 and grows by `step` after each wait; the motion ends
/// at the first step whose progress is 1 or more.
struct LerpFunction {
    /// The easing equation applied to each coordinate.
    EasingFunction function = &Easing::Linear;
    /// How much the progress grows per step. A motion only ends when this is above 0.
    float step = 1.0f;
    /// Seconds to wait between two steps; none waits one frame.
    std::optional<float> wait;
    /// Called with the moved object when the motion ends normally; empty by default.
    IObjectDelegate OnFinish;
    /// When true the moved object plays its ground-hit sound once, at the first step whose
    /// progress is above GROUND_HIT_PROGRESS.
    bool playGroundHitSound = false;

    /// True when a motion following this description reaches its end: it has an equation
    /// and a step above 0 (a NaN step never grows the progress). A mover should place the
    /// object at its target at once when this is false.
    bool Ends() const;

    /// A new description with these three values, no OnFinish and no landing sound.
    static LerpFunction GetLerpFunction(EasingFunction function, float step, std::optional<float> wait);
    /// A new description of the ground-hit motion: ease-out bounce, step 0.03, one frame per
    /// step, landing sound on.
    static LerpFunction GetGroundHitFunction();
};

}  // namespace Library
