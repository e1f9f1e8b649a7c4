#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/entities/i_object.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace Core {

/// A thing that changes when tapped: a lamp that goes on and off, a blind that goes up and
/// down. Each tap advances it to its next visual state and plays its tap sound. A state is
/// shown by switching on exactly one of the `States` nodes or, when there are none, by
/// playing the animation state "anim" + N on the node's animation player.
///
/// Normally static: it stays where the scene put it and only answers taps, which reach it
/// even though it refuses the pointer itself. A movable one is carried like a simple prop
/// and may be put on floors, in front of walls, on shelves and into hands. Its type
/// identifier comes from the scene.
class IOSimpleTap : public Enitites::IObject {
public:
    explicit IOSimpleTap(engine::Node& node);

    // --- scene data -----------------------------------------------------------------------
    /// One node per visual state; exactly the current state's node is active ("States").
    std::vector<engine::Ref<engine::Node>> States;
    /// Number of states when an animation player shows them; replaced by the length of
    /// `States` when that is not empty ("totalStates").
    int32_t totalStates = 0;
    /// The state shown; the authored value is the initial state ("currentState").
    int32_t currentState = 0;
    /// Shows the initial state in Init ("simulateTapOnStart").
    bool simulateTapOnStart = true;
    /// Played on every tap ("tapSound"); none when empty.
    std::string tapSound;

    /// The animation player on the object's own node, found in Init; null for none.
    engine::Animator* Animator() const { return animator.Get(); }

    // --- operations, in the order they happen ----------------------------------------------
    void Init() override;
    /// A static object refuses the pointer, which passes to the next listener under it.
    Enitites::IObject* OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) override;
    Enitites::IObject* OnPointerDrag(engine::Vector2 worldPoint, int32_t pointerId) override;
    Enitites::IObject* OnPointerUp(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Advances to the next state, shows it and plays the tap sound. Always uses the tap.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    /// Wraps `currentState` into [0, totalStates) when there is a positive count, then
    /// shows it: the matching state node alone active, or "anim" + state played.
    void UpdateState();

    engine::Ref<engine::Animator> animator;
};

}  // namespace Core
