/*
 * Rolls a prop along a rail in the same way as the rolling chair: IUpdate works out the wanted
 * move, the rail steps the node, and OnMoved logs the result and switches the sound. The release
 * filter set in Init is wider than the chair's.
 */
#include "police_station/props/i_o_miscellaneous_thing.h"

#include <cmath>
#include <string>

#include "framework/core/id.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"

namespace ZirevuVuririz {

namespace {
constexpr const char* DEFAULT_RELEASED_CLIP = "Audio/drop";
}

IOMiscellaneousThing::IOMiscellaneousThing(engine::Node& node) : IOSimple(node) {}

void IOMiscellaneousThing::Fields(engine::FieldVisitor& visitor) {
    IOSimple::Fields(visitor);
    rail.Fields(visitor);
}

void IOMiscellaneousThing::Init() {
    id = Core::ID::SIMPLE;
    onReleaseFilter.AddInteractors({Core::ID::GROUND, Core::ID::CHAIR, Core::ID::WALL, Core::ID::GROUNDSURFACE});
    if (releasedClip.empty()) releasedClip = DEFAULT_RELEASED_CLIP;
    if (rail.onlyLeft) speedMultiplier.y = 0.0f;
    rail.Take(*this, ROLLING_CLIP);
}

void IOMiscellaneousThing::IUpdate() {
    if (!IsSelected()) return;
    currPos = touchPoint + offset;
    speed = currPos - prevPos;
    // Taken before the rail moves the node, so the next speed counts from where this step began:
    // if x goes from 2.0 to 2.4 and the next target is 3.0, the next speed is 1.0, not 0.6.
    prevPos = Position().XY();
    OnMoved(rail.Step(*GetNode(), speed, speedMultiplier, GetEngine().Time().deltaTime));
}

void IOMiscellaneousThing::OnSelected() {
    IOSimple::OnSelected();
    engine::Vector3 position = GetNode()->Position();
    // Puts back the rail's depth after the base pick-up, keeping x and y as they are.
    position.z = rail.origZ;
    GetNode()->SetPosition(position);
}

void IOMiscellaneousThing::OnMoved(engine::Vector2 moveVector) {
    IOSimple::OnMoved(moveVector);
    GetEngine().GetLog().Debug("moved " + std::to_string(moveVector.x), GetNode()->Name(), GetNode()->GetInstanceID());
    // The absolute value makes rolling left sound like rolling right; a move of exactly MIN_ROLL
    // counts as a halt.
    if (std::abs(moveVector.x) > RailStops::MIN_ROLL)
        PlaySound(rail.clip);
    else
        StopSound();
}

}  // namespace ZirevuVuririz
