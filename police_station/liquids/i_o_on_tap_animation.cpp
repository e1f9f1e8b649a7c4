/*
 * Answers a tap by firing an animation trigger and playing an optional sound on a prop that stays
 * put.
 */
#include "police_station/liquids/i_o_on_tap_animation.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"

namespace ZirevuVuririz {

IOOnTapAnimation::IOOnTapAnimation(engine::Node& node) : IObject(node) {}

void IOOnTapAnimation::Fields(engine::FieldVisitor& visitor) {
    IObject::Fields(visitor);
    visitor.Field("tapSound", tapSound);
}

void IOOnTapAnimation::Init() {
    Animator = GetNode()->GetComponent<engine::Animator>();
    isStatic = true;
}

bool IOOnTapAnimation::OnTap(engine::Vector2 /*worldPoint*/, int32_t /*pointerId*/) {
    // A node without an animation player still plays its sound and uses up the tap, as the two
    // steps are independent.
    if (engine::Animator* player = Animator.Get()) player->SetTrigger(TAP_TRIGGER);
    if (!tapSound.empty()) PlaySound(tapSound, true);
    return true;
}

}  // namespace ZirevuVuririz
