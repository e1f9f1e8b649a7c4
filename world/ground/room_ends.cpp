/*
 * Measures how far an object's box sticks out of its room's box along x and returns the signed
 * correction; it moves nothing itself.
 */
#include "world/ground/room_ends.h"

#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/box_collider.h"

namespace Core::Enitites {

float ShiftIntoRoom(IEntity& member, IObject& object) {
    Systems::InteractiveSystem* room = member.GetISystem();
    engine::BoxCollider* roomBox = room ? room->GetNode()->GetComponent<engine::BoxCollider>() : nullptr;
    if (!roomBox) return 0.0f;
    const engine::Rect bounds = roomBox->Bounds();
    // Tested first, so the left end wins: a room from -5 to 5 and an object from -7 to 7 give +2.
    if (object.Left() < bounds.min.x) return bounds.min.x - object.Left();
    if (object.Right() > bounds.max.x) return bounds.max.x - object.Right();
    return 0.0f;
}

}  // namespace Core::Enitites
