/*
 * Moves a chair along its rail while it is held. Each IUpdate turns the touch point into a wanted
 * move, lets the rail step the node, and passes the resulting move to OnMoved, which switches the
 * rolling sound. Init hands the chair to the rail before any of this.
 */
#include "police_station/props/i_o_chair_limited.h"

#include <cmath>

#include "framework/core/id.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"

namespace ZirevuVuririz {

namespace {
constexpr const char* DEFAULT_RELEASED_CLIP = "Audio/drop";
}

IOChair_Limited::IOChair_Limited(engine::Node& node) : IOChair(node) {}

void IOChair_Limited::Fields(engine::FieldVisitor& visitor) {
    IOChair::Fields(visitor);
    rail.Fields(visitor);
}

void IOChair_Limited::Init() {
    id = Core::ID::CHAIR;
    onReleaseFilter.AddInteractors({Core::ID::GROUND});
    // An authored drop sound is kept; the default fills in only for an empty one.
    if (releasedClip.empty()) releasedClip = DEFAULT_RELEASED_CLIP;
    if (rail.onlyLeft) speedMultiplier.y = 0.0f;
    rail.Take(*this, ROLLING_CLIP);
}

void IOChair_Limited::IUpdate() {
    if (!IsSelected()) return;
    currPos = touchPoint + offset;
    // Measured from the chair, not from the last touch: a target x of 5 with prevPos x at 2 gives
    // 3.
    speed = currPos - prevPos;
    prevPos = Position().XY();
    OnMoved(rail.Step(*GetNode(), speed, speedMultiplier, GetEngine().Time().deltaTime));
}

void IOChair_Limited::OnSelected() {
    IOChair::OnSelected();
    engine::Vector3 position = GetNode()->Position();
    position.z = rail.origZ;
    GetNode()->SetPosition(position);
}

void IOChair_Limited::OnMoved(engine::Vector2 moveVector) {
    IOChair::OnMoved(moveVector);
    if (std::abs(moveVector.x) > RailStops::MIN_ROLL)
        PlaySound(rail.clip);
    else
        StopSound();
}

}  // namespace ZirevuVuririz
