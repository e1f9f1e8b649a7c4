#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/ref.h"
#include "world/props/i_o_simple.h"

namespace ZirevuVuririz {

/// A fixed thing of two states, open and closed (or on and off), switched by a tap: a
/// cupboard door, a switch box, a cell door. It never leaves its place. Things attached to it
/// keep their own taps: a tap on one of them goes on to it and leaves this one as it is.
///
/// The states are its child nodes "open" and "close", or else "on" and "off"; exactly the
/// current one is active. It starts closed.
class IOSimpleTap : public Core::Enitites::IOSimple {
public:
    explicit IOSimpleTap(engine::Node& node);

    // --- scene data -----------------------------------------------------------------------
    /// Played when it opens ("openSound"); none when empty.
    std::string openSound;
    /// Played when it closes ("closeSound"); none when empty.
    std::string closeSound;

    // --- found at Init and state ----------------------------------------------------------
    engine::Ref<engine::Node> open;
    engine::Ref<engine::Node> close;
    /// The one of `open` and `close` that is active.
    engine::Ref<engine::Node> currentState;
    /// The objects attached to this one, in the order they came.
    std::vector<engine::Ref<Core::Enitites::IObject>> children;

    // --- operations, in the order they happen ----------------------------------------------
    /// The simple prop's Init, then type GROUNDSURFACE, static, and SIMPLE among its
    /// receivers; finds the state nodes and shows the closed one, silently. Without either
    /// pair of state nodes it logs an error and has no states.
    void Init() override;
    /// Never picked up: the pointer passes to what is under it.
    Core::Enitites::IObject* OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Switches to the other state, unless the point is on an attached object, which then
    /// gets the tap (false).
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;
    void OnChildAttached(Core::Enitites::IEntity* child) override;
    void OnChildRemoved(Core::Enitites::IEntity* child) override;
    /// Shows `state` alone, playing openSound when it leaves the closed state and
    /// closeSound otherwise (forced).
    void SetCurrentState(engine::Node* state);

    bool IsOpen() const { return currentState && currentState == open; }

    void Fields(engine::FieldVisitor& visitor) override;
    void StateFields(engine::FieldVisitor& visitor) override;

protected:
    /// Shows `state` alone without a sound.
    void ShowState(engine::Node* state);
};

/// Finds the state pair "open"/"close" among `node`'s children, or else "on"/"off"; false
/// with both left none when neither pair is complete. Shared by the two-state props.
bool FindStatePair(engine::Node& node, engine::Ref<engine::Node>& open, engine::Ref<engine::Node>& close);

}  // namespace ZirevuVuririz
