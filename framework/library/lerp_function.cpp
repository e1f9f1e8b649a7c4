/*
 * Builds motion descriptions by overriding the defaults of a fresh one, and tells whether a
 * motion's progress can reach its end.
 */
#include "framework/library/lerp_function.h"

namespace Library {

bool LerpFunction::Ends() const { return function != nullptr && step > 0.0f; }

LerpFunction LerpFunction::GetLerpFunction(EasingFunction function, float step, std::optional<float> wait) {
    LerpFunction description;
    description.function = function;
    description.step = step;
    description.wait = wait;
    return description;
}

LerpFunction LerpFunction::GetGroundHitFunction() {
    LerpFunction description;
    description.function = &Easing::EaseOutBounce;
    // Starting at 0, the progress passes 4/11 on the 13th increment (0.39) and 1 on the 34th
    // (1.02).
    description.step = 0.03f;
    description.playGroundHitSound = true;
    return description;
}

}  // namespace Library
