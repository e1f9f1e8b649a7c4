#pragma once

#include <string>

#include "framework/entities/i_entity.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "world/props/prop_receivers.h"

namespace engine {
class Node;
class SortingGroup;
}  // namespace engine

namespace Core::Enitites {
class IObject;
class IOSimple;
}  // namespace Core::Enitites

namespace Core::Enitites::Character {

class Puppet;

/// One hand of a character ("Body" / "Hands" / "Left" or "Right"). A simple prop dragged
/// over it makes the arm reach out; let go there, the prop is held: it becomes a child of
/// the hand's slot, glides to the grip point and draws above the body (sorting group 21),
/// and the arm shows its holding drawing. One prop at a time. The character updates its
/// hands every frame; the room does not.
class IEHand : public IEntity, public NearbyPropReceiver {
public:
    /// Sorting order of the slot's group, above the character's body.
    static constexpr int32_t HOLDING_SORTING_ORDER = 21;
    /// How far an arm bends towards a prop hovering near it (left arm; the right mirrors).
    static constexpr float REACH_DEGREES = 20.0f;

    explicit IEHand(engine::Node& node);

    // --- authored -----------------------------------------------------------------------
    /// Played when the hand takes a prop; "Audio/drop" when the template sets none.
    std::string releasedClip;
    /// The grip point: a held prop's local position in the slot, before the prop's own
    /// rest point is subtracted.
    engine::Vector2 restPoint;
    /// The group that draws the held prop as one unit; made on the slot when none is set.
    engine::Ref<engine::SortingGroup> sortingGroup;

    // --- found at Init --------------------------------------------------------------------
    engine::Ref<engine::Node> idleHand;
    engine::Ref<engine::Node> holdingHand;
    engine::Ref<Puppet> puppet;
    bool isLeftHand = false;
    /// Where a held prop is attached: the first node named "Slot" below the hand.
    engine::Ref<engine::Node> holdingSlot;

    // --- state ----------------------------------------------------------------------------
    engine::Ref<IObject> holdingObject;
    /// The last prop that hovered near the hand; only ever tested for overlap.
    engine::Ref<IOSimple> nearbyInteractee;

    void Init() override;
    void OnRegistered() override;
    void OnUnRegistered() override;
    /// Keeps the holding arm shown while a prop is held, and takes the reach back on the
    /// first frame the remembered prop's box no longer overlaps the hand's.
    void IEUpdate() override;
    /// Remembers the prop and bends the arm outwards: -20 degrees for a left hand, +20 for
    /// a right one.
    bool OnNearbyInteractee(IOSimple* prop) override;
    /// Takes the prop unless one is held already.
    bool OnHandleInteractee(IObject* interactee) override;
    void OnChildAttached(IEntity* child) override;
    void OnChildRemoved(IEntity* child) override;

    bool IsOccupied() const { return static_cast<bool>(holdingObject); }

    void Fields(engine::FieldVisitor& visitor) override;
    void StateFields(engine::FieldVisitor& visitor) override;

private:
    /// Shows this side's holding arm and hides its empty arm, or the reverse.
    void ShowHolding(bool holding);
    void SetReach(float degrees);
    /// The first active draggable object below the hand: a prop authored in it.
    IObject* GetIObject() const;
    engine::Node* EmptyArm() const;
    engine::Node* HoldingArm() const;
};

}  // namespace Core::Enitites::Character
