/*
 * Turns a release at the room's edge into a trip to another room. OnHandleInteractee checks the
 * object, the switch and the room, then queues the object on the switch and triggers it. A refusal
 * returns false and leaves the object and the queue untouched.
 */
#include "world/room_switch/i_e_doorway.h"

#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "world/room_switch/i_o_scene_switch.h"

namespace Core::Enitites {

IEDoorway::IEDoorway(engine::Node& node) : IEntity(node) {}

void IEDoorway::Fields(engine::FieldVisitor& visitor) {
    IEntity::Fields(visitor);
    visitor.Field("roomSwitch", roomSwitch);
}

void IEDoorway::Init() { id = ID::GROUND; }

bool IEDoorway::OnHandleInteractee(IObject* interactee) {
    IOSceneSwitch* through = roomSwitch.Get();
    // A parcel arriving from another room lands where it falls, even in a doorway.
    if (!through || !interactee || !interactee->HasBeenHeld() || IOSceneSwitch::IsDelivering()) return false;
    const Systems::InteractiveSystem* room = GetISystem();
    if (!room || !room->GetNode()->ActiveInHierarchy() || through->targetScene.Get() == room) return false;
    // Must precede Switch, which takes the queue as it stands; queued later, the object would wait
    // for the next trip.
    through->SendParcel(interactee);
    through->Switch();
    return true;
}

}  // namespace Core::Enitites
