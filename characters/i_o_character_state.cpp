/*
 * Passes the node on to IState and adds no behaviour of its own.
 */
#include "characters/i_o_character_state.h"

namespace Core::Enitites::Character {

IOCharacterState::IOCharacterState(engine::Node& node) : IState(node) {}

}  // namespace Core::Enitites::Character
