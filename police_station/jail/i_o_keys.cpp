#include "police_station/jail/i_o_keys.h"

#include "platform/engine/core/node.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

namespace {
constexpr float CARRIED_DEGREES = 90.0f;
}

IOKeys::IOKeys(engine::Node& node) : IOSimple(node) {}

void IOKeys::Init() {
    id = IDS::KEY;
    onReleaseFilter.AddInteractors({IDS::GROUND, IDS::CHAIR, IDS::WALL, IDS::GROUNDSURFACE, IDS::CHARACTER_HAND,
                                    IDS::HANDLER_KEY, IDS::DOOR});
    // Each room runs Init on what it takes in for the first time, the key carried through a
    // doorway too: its start is the one it had in its own room, beside its hook.
    if (startRecorded) return;
    startRecorded = true;
    origParent = GetNode()->Parent();
    origPos = GetNode()->LocalPosition();
}

void IOKeys::OnSelected() {
    IOSimple::OnSelected();
    GetNode()->SetRotation(CARRIED_DEGREES);
}

bool IOKeys::OnHandleInteractor(Core::Enitites::IEntity* interactor) {
    if (!IOSimple::OnHandleInteractor(interactor)) return false;
    if (interactor->id == IDS::HANDLER_KEY) GetNode()->SetRotation(0.0f);
    return true;
}

void IOKeys::BringAtPosition() {
    engine::Node* node = GetNode();
    // Leaving its holder through SetParent tells it: a hand forgets the key and shows its
    // empty arm again, the door lets the key out of its list.
    if (Parent()) SetParent(nullptr);
    // A finger that still holds it lets go of it here: the key is home, and that finger's
    // next moves find nothing held (and scroll the room instead).
    draggingPointerId = EMPTY;
    hoverInteractor.Reset();
    node->SetActive(false);
    if (engine::Node* home = origParent.Get()) node->SetParent(home, false);
    node->SetLocalRotation(0.0f);
    node->SetLocalPosition(origPos);
    node->SetActive(true);
    // Carried to another room meanwhile, it joins the one it is back in.
    SetISystem();
}

}  // namespace ZirevuVuririz
