#pragma once

#include "framework/entities/i_entity.h"
#include "platform/engine/core/ref.h"

namespace Core::Enitites {

class IOSceneSwitch;

/// The way through at a room's edge: a prop or a character that a finger lets go in it is
/// sent along with the doorway's room switch, which then switches, so the thing the child
/// carried to the door arrives in the next room with the child.
///
/// It has the ground's type identifier, so that everything a floor takes may be let go in
/// it. Only what a finger has carried goes through: the room's settling release of its
/// authored props, and parcels arriving from another room, land on the floor as usual.
class IEDoorway : public IEntity {
public:
    explicit IEDoorway(engine::Node& node);

    /// The switch that carries what is let go here ("roomSwitch").
    engine::Ref<IOSceneSwitch> roomSwitch;

    void Init() override;
    /// Sends the object as a parcel and switches; refuses without a switch, for an object no
    /// finger has held, for a parcel being delivered, while the doorway's room is not the
    /// current one, and when the switch leads back into the doorway's own room.
    bool OnHandleInteractee(IObject* interactee) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Core::Enitites
