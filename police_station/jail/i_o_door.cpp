/*
 * Runs a cell door as a two-state switch. A tap and a dropped key both end in the parameterless
 * OnTap, which swaps the shown state, flips `switching` and passes the new value to the cell. Init
 * looks the cell up beforehand; a door that finds none still switches, because each use of the
 * cell is guarded.
 */
#include "police_station/jail/i_o_door.h"

#include "platform/engine/core/node.h"
#include "platform/engine/physics/box_collider.h"
#include "police_station/ids.h"
#include "police_station/jail/i_o_inside_jail.h"
#include "police_station/jail/i_o_keys.h"

namespace ZirevuVuririz {

IODoor::IODoor(engine::Node& node) : IOSimpleTap(node) {}

void IODoor::Init() {
    IOSimpleTap::Init();
    id = IDS::DOOR;
    onReleaseFilter.AddInteractors({IDS::KEY});
    jailer = GetNode()->GetComponentInChildren<IOInsideJail>(true);
    if (IOInsideJail* cell = jailer.Get()) {
        if (auto* touch = cell->TouchCollider()) touch->SetEnabled(false);
        if (auto* box = cell->MainCollider()) box->SetEnabled(false);
    }
}

bool IODoor::IsOccupied() const {
    const engine::Node* node = GetNode();
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (node->Child(i)->GetComponent<IOKeys>()) return true;
    return false;
}

bool IODoor::OnHandleInteractee(Core::Enitites::IObject* interactee) {
    if (!interactee || IsOccupied() || switching) return false;
    // `switching` is false here, so OnTap takes its opening branch for a key. Other objects change
    // nothing, yet the drop still counts as handled.
    if (interactee->id == IDS::KEY) {
        this->interactee = interactee;
        interactee->SetParent(this);
        // Deactivated, the key also leaves the room's tables until it is brought home.
        interactee->GetNode()->SetActive(false);
        OnTap();
    }
    return true;
}

bool IODoor::OnTap(engine::Vector2, int32_t) {
    OnTap();
    return true;
}

void IODoor::OnTap() {
    IOInsideJail* cell = jailer.Get();
    if (!switching) {
        if (cell) {
            if (auto* touch = cell->TouchCollider()) touch->SetEnabled(false);
            if (auto* box = cell->MainCollider()) box->SetEnabled(false);
        }
        SetCurrentState(open.Get());
        switching = true;
    } else {
        if (cell) {
            if (auto* touch = cell->TouchCollider()) touch->SetEnabled(true);
            if (auto* box = cell->MainCollider()) box->SetEnabled(true);
        }
        SetCurrentState(close.Get());
        switching = false;
        // The cast gives null if no key was ever dropped, so a door opened by tap alone closes
        // with nothing to bring home.
        if (auto* key = dynamic_cast<IOKeys*>(interactee.Get())) key->BringAtPosition();
    }
    // Must follow the flip of `switching`, since both calls take the new state: true makes the
    // character inside touchable, false locks it.
    if (cell) {
        cell->SwitchOnOff(switching);
        cell->SwitchOnOffTouchCollider(switching);
    }
}

}  // namespace ZirevuVuririz
