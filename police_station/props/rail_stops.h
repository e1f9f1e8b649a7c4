#pragma once

#include <string>

#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class FieldVisitor;
class Log;
class Node;
}  // namespace engine

namespace Core::Enitites {
class IObject;
}

namespace ZirevuVuririz {

/// The rail of a mover that rolls sideways between two stops (the rolling chair, the
/// trolley): its authored stops and sound, and what Init takes from them.
struct RailStops {
    /// Moves whose horizontal part is at most this are a halt: the rolling sound stops.
    static constexpr float MIN_ROLL = 0.01f;

    // --- scene data -----------------------------------------------------------------------
    /// The two stops; only their world x counts, taken once in Init ("leftLimit", "rightLimit").
    engine::Ref<engine::Node> leftLimit;
    engine::Ref<engine::Node> rightLimit;
    /// True: the mover follows the finger sideways only ("onlyLeft").
    bool onlyLeft = true;
    /// The rolling sound ("clip").
    std::string clip;

    // --- taken in Init --------------------------------------------------------------------
    /// The mover's fixed depth.
    float origZ = 0.0f;
    /// The stops' world x. A missing stop leaves its side open, with a log line.
    float leftLimitX = 0.0f;
    float rightLimitX = 0.0f;

    void Fields(engine::FieldVisitor& visitor);
    /// Records the stops' x (in increasing order) and `origZ` for `mover`, and fills in
    /// `defaultClip` when no clip was given.
    void Take(Core::Enitites::IObject& mover, const char* defaultClip);
    float Clamp(float x) const;
    /// The drag step shared by the movers: follows the holding finger as the object's own
    /// drag does, clamped to the rail and kept at `origZ`; returns the displacement made.
    engine::Vector2 Step(engine::Node& node, engine::Vector2 speed, engine::Vector2 speedMultiplier,
                         float deltaTime) const;
};

}  // namespace ZirevuVuririz
