/*
 * Specialises the tap object into a static door with a sound for each direction. The base class
 * wraps and shows the state; OnTap here replaces the base version, so tapSound is not played.
 */
#include "world/tap/i_o_door.h"

#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"

namespace Core {

namespace {
constexpr size_t DOOR_STATES = 2;
constexpr int32_t CLOSED = 0;
constexpr int32_t OPEN = 1;
}  // namespace

IODoor::IODoor(engine::Node& node) : IOSimpleTap(node) {}

void IODoor::Fields(engine::FieldVisitor& visitor) {
    IOSimpleTap::Fields(visitor);
    visitor.Field("openClip", openClip);
    visitor.Field("closeClip", closeClip);
}

void IODoor::Init() {
    IOSimpleTap::Init();
    isStatic = true;
    // Checked before indexing, as States may hold fewer than two entries.
    if (States.size() != DOOR_STATES) {
        GetEngine().GetLog().Error("Incorrect States", GetNode()->Name(), GetNode()->GetInstanceID());
        return;
    }
    Close = States[0];
    Open = States[1];
}

bool IODoor::OnTap(engine::Vector2, int32_t) {
    ++currentState;
    UpdateState();
    // Compares the wrapped state: a tap on an open door goes from 1 to 2, which UpdateState turns
    // into 0, so closeClip plays.
    if (currentState == CLOSED) PlaySound(closeClip, true);
    if (currentState == OPEN) PlaySound(openClip, true);
    return true;
}

}  // namespace Core
