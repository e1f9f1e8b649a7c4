#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/node.h"

namespace Core::StateManagement {

class IState;

/// Adds a state component of one IState subclass to a node and returns it.
using StateType = IState* (*)(engine::Node& node);

/// The StateType of T: `return &AddState<IOCharacterState>;`.
template <class T>
IState* AddState(engine::Node& node) {
    return node.AddComponent<T>();
}

/// Implemented by the component that owns a StateManager (on the same node): it names the
/// states, says which component holds a state's data, and applies or captures a state.
class StateManagerDelegate {
public:
    virtual ~StateManagerDelegate() = default;

    /// The state names in index order; a state's index is its position here.
    virtual std::vector<std::string> GetStates() = 0;
    /// Makes the component that holds a state's data on a new state node.
    virtual StateType GetStateType() = 0;
    /// Makes the owner look like `state`.
    virtual void CopyStateFrom(IState& state) = 0;
    /// Stores the owner's present look into `state`.
    virtual void CopyStateTo(IState& state) = 0;
};

}  // namespace Core::StateManagement
