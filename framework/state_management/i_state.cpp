/*
 * Hands the node to the component base and leaves Init as an empty hook.
 */
#include "framework/state_management/i_state.h"

namespace Core::StateManagement {

IState::IState(engine::Node& node) : engine::Component(node) {}

void IState::Init() {}

}  // namespace Core::StateManagement
