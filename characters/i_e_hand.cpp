/*
 * Lets a character's hand reach for a prop, hold it and let it go. Init finds or makes the slot,
 * without which OnHandleInteractee refuses every prop. OnNearbyInteractee bends the arm and
 * IEUpdate straightens it; OnHandleInteractee puts the prop in the slot, while OnChildAttached and
 * OnChildRemoved keep holdingObject and the drawn arm in step with the hand's children. Under a
 * Puppet the hand switches the puppet's arm nodes and sets its arm offsets; without one it
 * switches its own two state nodes and does not bend.
 */
#include "characters/i_e_hand.h"

#include <vector>

#include "characters/active_below.h"
#include "characters/puppet.h"
#include "framework/core/id.h"
#include "framework/core/rest_point.h"
#include "framework/entities/i_object.h"
#include "framework/library/transform_extension.h"
#include "framework/stub.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/drawing/sorting_group.h"
#include "world/props/i_o_simple.h"

namespace Core::Enitites::Character {

using Library::Extensions::TransformExtension;

namespace {
constexpr const char* DEFAULT_RELEASED_CLIP = "Audio/drop";
constexpr const char* EMPTY_STATE = "Empty State";
constexpr const char* HOLDING_STATE = "Holding State";
constexpr const char* SLOT = "Slot";
constexpr const char* LEFT = "Left";
}  // namespace

IEHand::IEHand(engine::Node& node) : IEntity(node) {}

void IEHand::Fields(engine::FieldVisitor& visitor) {
    IEntity::Fields(visitor);
    visitor.Field("releasedClip", releasedClip);
    visitor.Field("restPoint", restPoint);
    visitor.Field("sortingGroup", sortingGroup);
}

void IEHand::StateFields(engine::FieldVisitor& visitor) {
    visitor.Field("holdingObject", holdingObject);
    visitor.Field("nearbyInteractee", nearbyInteractee);
}

void IEHand::Init() {
    id = ID::CHARACTER_HAND;
    engine::Node* node = GetNode();
    // Either drawing may be switched off when Init runs, so both searches have to include inactive
    // children.
    idleHand = TransformExtension::FindChildIncludingInactive(node, EMPTY_STATE);
    holdingHand = TransformExtension::FindChildIncludingInactive(node, HOLDING_STATE);
    if (releasedClip.empty()) releasedClip = DEFAULT_RELEASED_CLIP;
    // Any name other than exactly "Left" makes this a right hand, which decides the puppet nodes
    // used and the sign of the reach.
    isLeftHand = node->Name() == LEFT;
    puppet = node->GetComponentInParent<Puppet>(true);
    engine::Node* slot = TransformExtension::FindDeepChild(node, SLOT);
    if (!slot) {
        // Made at the world origin and kept there while it joins the hand, as a node that
        // the scene never placed would be.
        slot = GetCore().CreateNode(SLOT, nullptr);
        // Under the holding drawing, if there is one, the slot is shown and hidden together with
        // it; otherwise it hangs directly on the hand.
        engine::Node* holder = holdingHand.Get() ? holdingHand.Get() : node;
        slot->SetParent(holder, true);
    }
    holdingSlot = slot;
    if (!sortingGroup) {
        auto* group = slot->AddComponent<engine::SortingGroup>();
        group->sortingOrder = HOLDING_SORTING_ORDER;
        sortingGroup = group;
    }
}

// --- arms -------------------------------------------------------------------------------

engine::Node* IEHand::EmptyArm() const {
    // A puppet takes precedence even when its node is empty: the result is then null, not
    // idleHand, and ShowHolding skips that arm.
    if (Puppet* p = puppet.Get()) return isLeftHand ? p->leftHand.Get() : p->rightHand.Get();
    return idleHand.Get();
}

engine::Node* IEHand::HoldingArm() const {
    if (Puppet* p = puppet.Get()) return isLeftHand ? p->leftHandHolding.Get() : p->rightHandHolding.Get();
    return holdingHand.Get();
}

void IEHand::ShowHolding(bool holding) {
    if (engine::Node* arm = EmptyArm()) arm->SetActive(!holding);
    if (engine::Node* arm = HoldingArm()) arm->SetActive(holding);
}

void IEHand::SetReach(float degrees) {
    Puppet* p = puppet.Get();
    if (!p) return;
    (isLeftHand ? p->leftHandOffset : p->rightHandOffset) = degrees;
}

// --- per frame --------------------------------------------------------------------------

void IEHand::IEUpdate() {
    // Applied again on every update, so an arm switched elsewhere is put right while the prop is
    // held.
    if (IsOccupied()) ShowHolding(true);
    // A remembered prop that no longer exists gives null here, so the arm goes back just as it
    // does when the boxes part.
    if (IOSimple* nearby = nearbyInteractee.Get(); nearby && nearby->IsOverlapAABB(*this)) return;
    SetReach(0.0f);
}

bool IEHand::OnNearbyInteractee(IOSimple* prop) {
    nearbyInteractee = prop;
    SetReach(isLeftHand ? -REACH_DEGREES : REACH_DEGREES);
    return true;
}

// --- holding ----------------------------------------------------------------------------

bool IEHand::OnHandleInteractee(IObject* interactee) {
    if (!interactee || IsOccupied()) return false;
    engine::Node* slot = holdingSlot.Get();
    if (!slot) return false;
    // The slot may lie under the holding arm, which is hidden while the hand is empty:
    // show it first, so that the prop never passes through a hidden node (which would
    // take it out of the room and stop its tasks on the way in).
    ShowHolding(true);
    interactee->SetParent(this, slot);
    engine::Vector3 target = RestTarget(*interactee->GetNode(), {restPoint.x, restPoint.y, 0.0f});
    interactee->MoveTo(target, std::nullopt, true);
    // OnChildAttached sets the same field, which covers a prop that becomes a child without coming
    // through this method.
    holdingObject = interactee;
    PlaySound(releasedClip, true);
    return true;
}

void IEHand::OnChildAttached(IEntity* child) {
    IEntity::OnChildAttached(child);
    holdingObject = dynamic_cast<IObject*>(child);
    IObject* held = holdingObject.Get();
    // Null when the child is not an IObject: no arm is switched and no event is logged.
    if (!held) return;
    ShowHolding(true);
    Stub::LogEvent(Stub::EVENT_PLACED_ON_CHARACTER, {Stub::KEY_NAME, GetNode()->Name(), Stub::KEY_ENTITY,
                                                     isLeftHand ? "L_Hand" : "R_Hand", Stub::KEY_OBJECT,
                                                     held->GetNode()->Name()});
}

void IEHand::OnChildRemoved(IEntity* child) {
    IEntity::OnChildRemoved(child);
    // Another child leaving must not empty the hand, or the arm would drop its holding drawing
    // with the prop still in it.
    if (!child || child != holdingObject.Get()) return;
    holdingObject.Reset();
    ShowHolding(false);
}

// --- registration -----------------------------------------------------------------------

IObject* IEHand::GetIObject() const {
    std::vector<IObject*> objects;
    // A prop under a node that is switched off, such as a hidden holding arm, is not found. Of
    // several, the first in hierarchy order is taken.
    ActiveBelow(*GetNode(), objects);
    return objects.empty() ? nullptr : objects.front();
}

void IEHand::OnRegistered() {
    // The prop joins whatever system the hand is in; OnUnRegistered passes null to take it out
    // again.
    if (IObject* prop = GetIObject()) prop->SetISystem(GetISystem());
}

void IEHand::OnUnRegistered() {
    if (IObject* prop = GetIObject()) prop->SetISystem(nullptr);
}

}  // namespace Core::Enitites::Character
