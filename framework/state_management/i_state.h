#pragma once

#include "platform/engine/core/component.h"

namespace Core::StateManagement {

/// Base of the component that holds one visual state's data. Each state lives on its own
/// inactive node under the owner's "States" node, so its lifecycle calls never run; the
/// StateManager calls Init once when it creates the node.
class IState : public engine::Component {
public:
    explicit IState(engine::Node& node);

    /// Called once, by the StateManager, right after it created this state's node. Does
    /// nothing here.
    virtual void Init();

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

}  // namespace Core::StateManagement
