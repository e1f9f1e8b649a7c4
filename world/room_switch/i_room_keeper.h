#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/running_set.h"

namespace Core::Systems {

class InteractiveSystem;

/// The keeper of the play screen's current room, as a room switch sees it. The scene
/// manager, a layer above the world, is the one; a switch finds it among the running
/// keepers (EngineCore::Running<IRoomKeeper>()) instead of including it.
class IRoomKeeper : public engine::Component {
public:
    /// Makes `room` the current room; nothing when it already is.
    virtual void SetCurrentRoom(InteractiveSystem* room) = 0;
    /// The room that is current, or null.
    virtual InteractiveSystem* CurrentRoom() const = 0;

protected:
    explicit IRoomKeeper(engine::Node& node) : engine::Component(node) {}
    engine::RunningSetKey JoinsRunningSet() const override { return engine::RunningSetKeyOf<IRoomKeeper>(); }
};

}  // namespace Core::Systems
