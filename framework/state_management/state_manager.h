#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/state_management/i_state.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Node;
}

namespace Core::StateManagement {

class StateManagerDelegate;

/// Switches its owner between named visual states. The owner is the component on the same
/// node that implements StateManagerDelegate. States live as a node tree under the owner:
/// an inactive child "States" with one inactive child per state name, each carrying the
/// state's IState component. Missing nodes are created on first lookup.
class StateManager : public engine::Component {
public:
    /// The name under which this manager is known; computed by UID() when empty.
    std::string uid;
    /// The state last applied; none until the first SetState. Set by code only.
    engine::Ref<IState> currentState;
    /// Index of currentState; 0 at first. Set by code only.
    int32_t currentStateIndex = 0;
    /// The state components by index, filled as they are looked up. Set by code only.
    std::vector<engine::Ref<IState>> IStates;

    explicit StateManager(engine::Node& node);

    void Fields(engine::FieldVisitor& v) override;

    /// `uid`, first set to the node's name followed by this manager's instance id when empty.
    const std::string& UID();
    /// Finds the owner and the states while no owner is known. Always true.
    bool Ready();
    /// The owner, or null when none is known yet (or it has gone).
    StateManagerDelegate* Target() const;
    /// The owner's state names; empty without an owner.
    std::vector<std::string> StateNames() const;

    /// Applies state `index` through the owner's CopyStateFrom, unless it is already the
    /// current state.
    void SetState(int32_t index);
    /// The state component of `index`, creating its node (and "States") when missing; null
    /// when there is no owner, the index names no state or the node has no IState.
    IState* GetState(int32_t index);
    /// Captures the owner's present look into state `index` (the owner's CopyStateTo).
    void CopyState(int32_t index);
    /// Steps through a cycle of state indices: the state after the last occurrence of the
    /// current index in `cycle` (wrapping), or the first when the current index is absent.
    /// Applies it and returns it; an empty cycle changes nothing and returns the current index.
    int32_t ToggleStates(const std::vector<int32_t>& cycle);

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }

private:
    static constexpr const char* STATES_NODE = "States";

    void Init();
    engine::Node* StatesContainer();
    /// A new node under `parent` placed as if made at the world origin and re-parented
    /// keeping its world transform.
    engine::Node* CreateChildKeepingWorld(const std::string& name, engine::Node* parent);

    // The owner as a component, so that it reads as none once destroyed.
    engine::Ref<engine::Component> target;
};

}  // namespace Core::StateManagement
