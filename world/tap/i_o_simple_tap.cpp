/*
 * Cycles an object through visual states on each tap. Init settles the drop targets, the animation
 * player and the state count, then may show the authored state; OnTap increments currentState and
 * leaves wrapping and display to UpdateState. Static objects turn down all three pointer calls,
 * while movable ones pass them to IObject.
 */
#include "world/tap/i_o_simple_tap.h"

#include "framework/core/id.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"

namespace Core {

namespace {
constexpr const char* ANIMATION_STATE_PREFIX = "anim";
}

IOSimpleTap::IOSimpleTap(engine::Node& node) : Enitites::IObject(node) {}

void IOSimpleTap::Fields(engine::FieldVisitor& visitor) {
    IObject::Fields(visitor);
    visitor.Field("States", States);
    visitor.Field("totalStates", totalStates);
    visitor.Field("currentState", currentState);
    visitor.Field("simulateTapOnStart", simulateTapOnStart);
    visitor.Field("tapSound", tapSound);
}

void IOSimpleTap::Init() {
    // Reads the scene's isStatic value, so that field must be loaded before Init.
    if (isStatic)
        onReleaseFilter.AddInteractors({ID::SIMPLE});
    else
        onReleaseFilter.AddInteractors({ID::GROUND, ID::WALL, ID::GROUNDSURFACE, ID::CHARACTER_HAND});
    animator = GetNode()->GetComponent<engine::Animator>();
    if (!States.empty()) totalStates = static_cast<int32_t>(States.size());
    // Stays last, because UpdateState needs both the animator and the final totalStates.
    if (simulateTapOnStart) UpdateState();
}

void IOSimpleTap::UpdateState() {
    if (totalStates > 0) {
        // Kept in range for a negative authored state too, which % alone would leave negative.
        currentState %= totalStates;
        // With three states, -1 % 3 is -1 and becomes 2; -4 gives the same result.
        if (currentState < 0) currentState += totalStates;
    }
    // Nodes take precedence: when the list has entries, the animation player is not used.
    if (!States.empty()) {
        for (size_t i = 0; i < States.size(); ++i)
            if (engine::Node* state = States[i].Get()) state->SetActive(static_cast<int32_t>(i) == currentState);
        return;
    }
    // State 1 plays "anim1"; without an animation player nothing is shown, though currentState has
    // still changed.
    if (engine::Animator* player = animator.Get()) player->Play(ANIMATION_STATE_PREFIX + std::to_string(currentState));
}

Enitites::IObject* IOSimpleTap::OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) {
    if (isStatic) return nullptr;
    return IObject::OnPointerDown(worldPoint, pointerId);
}

Enitites::IObject* IOSimpleTap::OnPointerDrag(engine::Vector2 worldPoint, int32_t pointerId) {
    if (isStatic) return nullptr;
    return IObject::OnPointerDrag(worldPoint, pointerId);
}

Enitites::IObject* IOSimpleTap::OnPointerUp(engine::Vector2 worldPoint, int32_t pointerId) {
    if (isStatic) return nullptr;
    return IObject::OnPointerUp(worldPoint, pointerId);
}

bool IOSimpleTap::OnTap(engine::Vector2, int32_t) {
    // May step one past the end for a moment: with two states, 1 becomes 2 and UpdateState brings
    // it back to 0.
    ++currentState;
    UpdateState();
    PlaySound(tapSound, true);
    return true;
}

}  // namespace Core
