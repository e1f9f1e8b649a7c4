#pragma once

#include "framework/state_management/i_state.h"

namespace Core::Enitites::Character {

/// The state component of a character's state nodes ("Default", "Sitting", "Sleeping").
/// A character's states carry no data: the node's name says which pose it is.
class IOCharacterState : public StateManagement::IState {
public:
    explicit IOCharacterState(engine::Node& node);
};

}  // namespace Core::Enitites::Character
