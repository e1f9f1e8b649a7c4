/*
 * Runs the car's drive through one animation flag: OnTap raises it and starts the sound, and
 * ToGoBack lowers it and stops the sound.
 */
#include "police_station/props/i_o_car.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"

namespace ZirevuVuririz {

IOCar::IOCar(engine::Node& node) : IObject(node) {}

void IOCar::Fields(engine::FieldVisitor& visitor) {
    IObject::Fields(visitor);
    visitor.Field("tapSound", tapSound);
}

void IOCar::Init() {
    animator = GetNode()->GetComponent<engine::Animator>();
    isStatic = true;
}

bool IOCar::OnTap(engine::Vector2, int32_t) {
    engine::Animator* player = animator.Get();
    // Normalized time passes 1 once the state has played through: at 0.6 the tap is refused, at
    // 1.2 it starts a drive. A refused tap also plays no sound.
    if (player && player->NormalizedTime(0) > 1.0 && !player->IsInTransition(0)) {
        player->SetBool(DRIVE_FLAG, true);
        PlaySound(tapSound, true);
    }
    return true;
}

void IOCar::ToGoBack() {
    if (engine::Animator* player = animator.Get()) player->SetBool(DRIVE_FLAG, false);
    StopSound();
}

}  // namespace ZirevuVuririz
