#include "police_station/jail/i_o_inside_jail.h"

#include <vector>

#include "characters/i_e_hand.h"
#include "characters/i_e_head.h"
#include "characters/i_e_mouth.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/box_collider.h"
#include "police_station/ids.h"
#include "police_station/jail/i_o_door.h"
#include "police_station/surfaces/i_e_mid_surface.h"
#include "police_station/surfaces/i_e_short_surface.h"
#include "police_station/surfaces/i_o_books_shelf.h"
#include "world/ground/i_e_ground_surface.h"

namespace ZirevuVuririz {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using Core::Enitites::Character::IEHand;
using Core::Enitites::Character::IEHead;
using Core::Enitites::Character::IEMouth;

namespace {

void SetBoxEnabled(IEntity* part, bool enabled) {
    if (!part) return;
    if (auto* box = part->MainCollider()) box->SetEnabled(enabled);
}

/// Detaches `object` from whatever holds it and lets it fall onto what is below. While the
/// room goes to sleep (its sleep let go of the finger that held the monster over the cell),
/// what leaves the monster would land under a room already asleep, where no release finds a
/// taker and no motion runs: it is laid on the cell's floor at once instead.
void Drop(IObject* object, Core::Enitites::IEGroundSurface* cellFloor) {
    if (!object) return;
    Core::Systems::InteractiveSystem* room = object->GetISystem();
    if (cellFloor && room && !room->IsActiveAndEnabled()) {
        object->FinishMotion();  // its slide into the hand, ended where it was going
        object->SetParent(cellFloor);
        engine::Vector3 target = cellFloor->GetNode()->InverseTransformPoint(
            object->PositionAfterSettingBottom(cellFloor->Top() + cellFloor->localY));
        target.z = cellFloor->localZ;
        object->GetNode()->SetLocalPosition(target);
        return;
    }
    object->SetParent(nullptr);
    object->OnReleased();
}

/// What a hand holds: its held object, or a prop authored inside it.
IObject* HeldBy(IEHand& hand) {
    if (IObject* held = hand.holdingObject.Get()) return held;
    return hand.GetNode()->GetComponentInChildren<IObject>();
}

/// What a head wears: the objects on its own node. The glasses sit deeper, on the eyes, and
/// stay on.
std::vector<IObject*> WornBy(IEHead& head) {
    std::vector<IObject*> worn;
    const engine::Node* node = head.GetNode();
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (auto* object = node->Child(i)->GetComponent<IObject>()) worn.push_back(object);
    return worn;
}

}  // namespace

IOInsideJail::IOInsideJail(engine::Node& node) : IOChair(node) {}

void IOInsideJail::StateFields(engine::FieldVisitor& visitor) {
    IOChair::StateFields(visitor);
    bool locked = false;
    if (IObject* inside = interactee1.Get()) {
        auto* touch = inside->TouchCollider();
        locked = touch && !touch->Enabled();
    }
    visitor.Field("locked", locked);
}

void IOInsideJail::Init() {
    IOChair::Init();
    characterOnly = true;
    isDoorClose = GetNode()->GetComponentInParent<IODoor>(true);
}

Core::Enitites::IEGroundSurface* IOInsideJail::CellFloor() const {
    // The lowest plain ground surface of the cell the door belongs to (the bench's seat is
    // a short surface, higher up).
    const engine::Node* door = GetNode()->Parent();
    const engine::Node* cell = door ? door->Parent() : nullptr;
    if (!cell) return nullptr;
    std::vector<Core::Enitites::IEGroundSurface*> surfaces;
    cell->GetComponentsInChildren(surfaces, false);
    Core::Enitites::IEGroundSurface* lowest = nullptr;
    for (auto* surface : surfaces) {
        if (dynamic_cast<IEShortSurface*>(surface) || dynamic_cast<IEMidSurface*>(surface) ||
            dynamic_cast<IOBooks_Shelf*>(surface)) {
            continue;
        }
        if (!lowest || surface->Top() < lowest->Top()) lowest = surface;
    }
    return lowest;
}

bool IOInsideJail::IsOccupied() {
    if (IOChair::IsOccupied()) return true;
    interactee1.Reset();
    return false;
}

bool IOInsideJail::OnHandleInteractee(IObject* interactee) {
    if (!interactee || interactee->id != IDS::CHARACTER || IsOccupied()) return false;
    if (!IOChair::OnHandleInteractee(interactee)) return false;
    interactee1 = interactee;
    return true;
}

void IOInsideJail::OnChildAttached(IEntity* child) {
    IOChair::OnChildAttached(child);
    if (!child) return;
    engine::Node* node = child->GetNode();
    std::vector<IEHand*> hands;
    node->GetComponentsInChildren(hands, true);
    handL = hands.size() > 0 ? hands[0] : nullptr;
    handR = hands.size() > 1 ? hands[1] : nullptr;
    for (IEHand* hand : {handL.Get(), handR.Get()}) {
        if (!hand) continue;
        SetBoxEnabled(hand, false);
        Drop(HeldBy(*hand), CellFloor());
    }
    mouth = node->GetComponentInChildren<IEMouth>(true);
    head = node->GetComponentInChildren<IEHead>(true);
    if (IEHead* h = head.Get()) {
        SetBoxEnabled(h, false);
        // Held by reference: a hat that lands may set others moving.
        const std::vector<IObject*> found = WornBy(*h);
        std::vector<engine::Ref<IObject>> worn(found.begin(), found.end());
        for (auto& ref : worn) Drop(ref.Get(), CellFloor());
    }
}

void IOInsideJail::OnChildRemoved(IEntity* child) {
    IOChair::OnChildRemoved(child);
    SetBoxEnabled(handL.Get(), true);
    SetBoxEnabled(handR.Get(), true);
    SetBoxEnabled(head.Get(), true);
}

void IOInsideJail::SwitchOnOff(bool flag) {
    IObject* inside = interactee1.Get();
    if (!inside || !IsOccupied()) return;
    if (auto* touch = inside->TouchCollider()) touch->SetEnabled(flag);
}

void IOInsideJail::SwitchOnOffTouchCollider(bool flag) {
    if (auto* box = MainCollider()) box->SetEnabled(flag);
}

void IOInsideJail::SetChildStatic(bool status) {
    if (!handL) return;
    SetBoxEnabled(handL.Get(), status);
    SetBoxEnabled(handR.Get(), status);
    SetBoxEnabled(mouth.Get(), status);
    SetBoxEnabled(head.Get(), status);
}

}  // namespace ZirevuVuririz
