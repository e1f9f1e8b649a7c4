/*
 * Seats one dropped object on the chair and stores no record of it, because occupancy is read from
 * the child nodes. A drop is checked first, then the object is parented to the chair. Its target
 * is then worked out in the chair's local space, and the slide and sound follow.
 */
#include "world/chairs/i_o_chair.h"

#include "framework/core/id.h"
#include "framework/core/rest_point.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"

namespace Core::Enitites {

namespace {
constexpr const char* DEFAULT_RELEASED_CLIP = "Audio/drop";
}

IOChair::IOChair(engine::Node& node) : IObject(node) {}

void IOChair::Fields(engine::FieldVisitor& visitor) {
    IObject::Fields(visitor);
    visitor.Field("characterOnly", characterOnly);
    visitor.Field("restPoint", restPoint);
}

void IOChair::StateFields(engine::FieldVisitor& visitor) {
    bool occupied = IsOccupied();
    visitor.Field("occupied", occupied);
}

void IOChair::Init() {
    id = ID::CHAIR;
    onReleaseFilter.AddInteractors({ID::GROUND, ID::WALL});
    if (releasedClip.empty()) releasedClip = DEFAULT_RELEASED_CLIP;
}

bool IOChair::IsOccupied() const {
    const engine::Node* node = GetNode();
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (node->Child(i)->GetComponent<IObject>()) return true;
    return false;
}

bool IOChair::OnHandleInteractee(IObject* interactee) {
    // Tested before SetParent, since the newly parented object would itself make the chair count
    // as occupied.
    if (!interactee || interactee == this || IsOccupied()) return false;
    if (characterOnly && interactee->id != ID::CHARACTER) return false;
    engine::Node* node = GetNode();
    const float seatHeight = node->TransformPoint(restPoint).y;
    interactee->SetParent(this);
    // For an unscaled, upright chair at y 2 with restPoint.y 0.5, the seat is at 2.5; a pivot 0.4
    // above its bottom goes to world 2.9, local 0.9.
    engine::Vector3 seated = node->InverseTransformPoint(interactee->PositionAfterSettingBottom(seatHeight));
    engine::Vector3 target = RestTarget(*interactee->GetNode(), {restPoint.x, seated.y, restPoint.z});
    interactee->MoveTo(target, std::nullopt, true);
    PlaySound(releasedClip, true);
    return true;
}

IObject* IOChair::OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) {
    if (isStatic) return nullptr;
    return IObject::OnPointerDown(worldPoint, pointerId);
}

}  // namespace Core::Enitites
