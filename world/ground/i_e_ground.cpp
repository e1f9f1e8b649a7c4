#include "world/ground/i_e_ground.h"

#include <string>

#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "framework/library/lerp_function.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "world/ground/room_ends.h"

namespace Core::Enitites {

IEGround::IEGround(engine::Node& node) : IEGroundSurface(node) {}

void IEGround::Fields(engine::FieldVisitor& visitor) {
    IEGroundSurface::Fields(visitor);
    visitor.Field("width", width);
    visitor.Field("height", height);
    visitor.Field("depth", depth);
}

void IEGround::Init() {
    id = ID::GROUND;
    float authoredHeight = Top() - Bottom();
    if (depth <= 0.0f) depth = authoredHeight;
    // The height divides the depth rule: a band without one would give every object a NaN
    // or infinite z, so it keeps the height of its authored box instead.
    if (!(height > 0.0f)) {
        float fallback = authoredHeight > 0.0f ? authoredHeight : 1.0f;
        GetEngine().GetLog().Error("Floor band height " + std::to_string(height) + " is not above 0; using " +
                                       std::to_string(fallback),
                                   GetNode()->Name(), GetNode()->GetInstanceID());
        height = fallback;
    }
    startZ = GetNode()->Position().z - depth;
    if (auto* box = MainCollider()) {
        box->SetSize({width, height});
        box->SetOffset({0.0f, 0.0f});
    }
}

bool IEGround::OnHandleInteractee(IObject* interactee) {
    if (!TakeInPlace(interactee)) return false;
    // Where it was let go, but not partly past the room's end: a quick slide back inside.
    if (const float shift = ShiftIntoRoom(*this, *interactee); shift != 0.0f) {
        engine::Vector3 target = interactee->Position();
        target.x += shift;
        interactee->MoveTo(target, std::nullopt, false);
    }
    return true;
}

bool IEGround::TakeInPlace(IObject* interactee) {
    if (!interactee || interactee->Bottom() < Bottom()) return false;
    engine::Vector3 position = interactee->Position();
    position.z = GetZOrder(interactee->Bottom());
    interactee->Position(position);
    return true;
}

bool IEGround::OnHandleInteracteeFromTop(IObject* interactee, engine::Vector3 raycastPoint) {
    if (!interactee) return false;
    engine::Vector3 target = interactee->PositionAfterSettingBottom(raycastPoint.y);
    // The pivot's height after the move stands in the rule here, not the bottom.
    target.z = startZ + depth * (target.y - Bottom()) / height;
    Library::EasingFunction easing =
        interactee->Bottom() < Bottom() ? &Library::Easing::Linear : &Library::Easing::EaseOutBounce;
    interactee->MoveTo(target, Library::LerpFunction::GetLerpFunction(easing, GetEngine().Time().deltaTime, std::nullopt),
                       false);
    return true;
}

float IEGround::GetZOrder(float bottom) { return startZ + depth * (bottom - Bottom()) / height; }

}  // namespace Core::Enitites
