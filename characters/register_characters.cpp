/*
 * Ties the character classes to the strings by which scene documents create them, through the
 * engine's shared type registry.
 */
#include "characters/register_characters.h"

#include "characters/character_lock.h"
#include "characters/i_e_eyes.h"
#include "characters/i_e_hand.h"
#include "characters/i_e_head.h"
#include "characters/i_e_mouth.h"
#include "characters/i_o_character.h"
#include "characters/i_o_character_state.h"
#include "characters/puppet.h"
#include "platform/engine/core/type_registry.h"

namespace Characters {

// Has to run before a scene document naming one of these types is loaded. The strings are separate
// from the C++ names: a class can be renamed freely, but changing a string cuts off the documents
// that use it. A new character component needs its own line here.
void RegisterCharacterComponents() {
    using namespace Core::Enitites::Character;
    auto& registry = engine::TypeRegistry::Instance();
    registry.RegisterComponent<IOCharacter>("IOCharacter");
    registry.RegisterComponent<IOCharacterState>("IOCharacterState");
    registry.RegisterComponent<Puppet>("Puppet");
    registry.RegisterComponent<IEHand>("IEHand");
    registry.RegisterComponent<IEMouth>("IEMouth");
    registry.RegisterComponent<IEHead>("IEHead");
    registry.RegisterComponent<IEEyes>("IEEyes");
    registry.RegisterComponent<CharacterLock>("CharacterLock");
}

}  // namespace Characters
