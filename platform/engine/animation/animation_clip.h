#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"

namespace engine {

/// What a track of a clip changes on its target node.
enum class AnimatedProperty : uint8_t {
    Active,    ///< the node's active flag; step keys
    Sprite,    ///< the picture of the node's SpriteRenderer; step keys
    Position,  ///< local position; linear between keys
    Rotation,  ///< local rotation in degrees about z; linear between keys
    Scale,     ///< local scale; linear between keys
};

/// True for the properties that hold a key's value until the next key.
constexpr bool IsStepProperty(AnimatedProperty property) {
    return property == AnimatedProperty::Active || property == AnimatedProperty::Sprite;
}

/// The name a document uses for a property ("active", "sprite", ...).
const char* AnimatedPropertyName(AnimatedProperty property);

/// One key of a track. Which member counts depends on the track's property: `flag` for
/// Active, `sprite` for Sprite, `vector` for Position and Scale, `vector.x` for Rotation.
struct AnimationKey {
    /// Seconds from the start of the clip.
    float time = 0.0f;
    bool flag = false;
    std::string sprite;
    Vector3 vector;
};

/// The keys of one property of one node, in increasing time.
struct AnimationTrack {
    /// The target node as a "/"-separated path of child names below the animated node;
    /// empty for the animated node itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::Active;
    /// At least one key; times never decrease.
    std::vector<AnimationKey> keys;

    /// The key in force at `time` for a step property: the last one at or before it, or
    /// the first key before the first key's time.
    const AnimationKey& StepKey(float time) const;
    /// The value at `time` for a linear property, held at the first and last keys.
    Vector3 Linear(float time) const;
};

/// A named operation to call on the animated node's components when playback passes a time.
struct AnimationEvent {
    /// Seconds from the start of the clip, within [0, duration].
    float time = 0.0f;
    /// The operation's registered name ("SwanPaper").
    std::string operation;
};

/// A clip: keyframes for a node and the nodes below it, and events, over `duration`
/// seconds. A clip is read from a document and never changes afterwards.
///
/// Playback of a state is described by its head: the seconds played since the state
/// began (speed applied), growing without bound. A looping clip shows head modulo
/// duration; a clip that does not loop holds its last pose once the head passes its end.
struct AnimationClip {
    /// The resource path the clip was loaded from.
    std::string path;
    /// Length of one pass in seconds; above 0.
    float duration = 1.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    /// In increasing time.
    std::vector<AnimationEvent> events;

    /// Seconds into the clip that a head shows.
    float LocalTime(double head) const;
    /// Calls `visit` for each event whose time the head passes when it moves from `from`
    /// (exclusive) to `to` (inclusive), each event at most once per call, in clip order.
    /// A `from` below 0 means the state has just begun, so events at time 0 count. Stops
    /// early when `visit` returns false.
    template <class Visit>
    void EventsBetween(double from, double to, Visit&& visit) const {
        for (const AnimationEvent& event : events)
            if (Passes(event.time, from, to) && !visit(event)) return;
    }

    /// True when the head passes the clip time `t` moving from `from` (exclusive) to `to`
    /// (inclusive), on any pass of a looping clip.
    bool Passes(float t, double from, double to) const;
};

}  // namespace engine
