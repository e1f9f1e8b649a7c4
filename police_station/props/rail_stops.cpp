/*
 * Keeps a sideways mover between two stops and at one depth. Take runs first, after the scene
 * fields are filled: it turns the two stop nodes into a pair of x limits and settles the depth.
 * Step then applies one frame of drag, passing the wanted x through Clamp, and reports how far the
 * mover really went. The limits are copied numbers, so a stop node moved after Take has no effect
 * on the rail.
 */
#include "police_station/props/rail_stops.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "framework/entities/i_floor.h"
#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"

namespace ZirevuVuririz {

// Lists the authored values alone; `origZ` and the two limit numbers are left out because Take
// works them out from these.
void RailStops::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("leftLimit", leftLimit);
    visitor.Field("rightLimit", rightLimit);
    visitor.Field("onlyLeft", onlyLeft);
    visitor.Field("clip", clip);
}

// Until this has run both limits are 0, and Clamp would pin the mover to x = 0.
void RailStops::Take(Core::Enitites::IObject& mover, const char* defaultClip) {
    engine::Node* node = mover.GetNode();
    engine::Log& log = mover.GetEngine().GetLog();
    // An authored clip wins; the default fills in for an empty one.
    if (clip.empty()) clip = defaultClip;

    // Infinite limits make the clamp a no-op on a side without a stop, so Clamp needs no special
    // case for it.
    leftLimitX = -std::numeric_limits<float>::infinity();
    rightLimitX = std::numeric_limits<float>::infinity();
    if (const engine::Node* left = leftLimit.Get())
        leftLimitX = left->Position().x;
    else
        log.Warning("Mover has no left stop; it rolls freely to the left", node->Name(), node->GetInstanceID());
    if (const engine::Node* right = rightLimit.Get())
        rightLimitX = right->Position().x;
    else
        log.Warning("Mover has no right stop; it rolls freely to the right", node->Name(), node->GetInstanceID());
    // std::clamp requires low <= high. Stops authored the wrong way round, say left at 5 and right
    // at -3, become the range -3 to 5. An open side is already infinite in the right direction and
    // is not swapped.
    if (leftLimitX > rightLimitX) std::swap(leftLimitX, rightLimitX);

    // The node's own z is the fallback, kept when there is no room or its main ground is not an
    // IFloor. Otherwise the floor gives the depth for the height of the mover's bottom edge.
    origZ = node->Position().z;
    if (auto* room = mover.GetISystem())
        if (auto* floor = dynamic_cast<Core::Enitites::IFloor*>(room->mainGround.Get()))
            origZ = floor->GetZOrder(mover.Bottom());
    // Only z changes here; x is not clamped until the first Step.
    engine::Vector3 position = node->Position();
    position.z = origZ;
    node->SetPosition(position);
}

float RailStops::Clamp(float x) const { return std::clamp(x, leftLimitX, rightLimitX); }

// With limits -3 to 5, x = 4.5, speed 10, multiplier 1 and deltaTime 0.1, the wanted x is 5.5; the
// mover stops at 5 and the result's x is 0.5, not 1.
engine::Vector2 RailStops::Step(engine::Node& node, engine::Vector2 speed, engine::Vector2 speedMultiplier,
                                float deltaTime) const {
    const engine::Vector3 position = node.Position();
    const float x = Clamp(position.x + speed.x * speedMultiplier.x * deltaTime);
    // The rail limits x alone, and `onlyLeft` is not read here: a vertical speed passed in moves
    // the mover whatever that flag says.
    const float y = position.y + speed.y * speedMultiplier.y * deltaTime;
    node.SetPosition({x, y, origZ});
    // Measured from the clamped x, so a mover pressed against a stop reports 0 sideways, which
    // counts as a halt under MIN_ROLL.
    return {x - position.x, y - position.y};
}

}  // namespace ZirevuVuririz
