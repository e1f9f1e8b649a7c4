#include "characters/character_lock.h"

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"

namespace Core::Enitites::Character {

CharacterLock::CharacterLock(engine::Node& node) : ICharacterLock(node) {}

void CharacterLock::Fields(engine::FieldVisitor& visitor) {
    ICharacterLock::Fields(visitor);
    visitor.Field("locked", locked);
}

void CharacterLock::TryRemoveLock() {
    ++unlockRequests;
    if (!locked) return;
    engine::Node* node = GetNode();
    GetCore().GetLog().Warning("Unlocking " + node->Name() +
                                   " needs the parental gate and an advert, which are not there yet; it stays locked",
                               node->Name(), node->GetInstanceID());
}

}  // namespace Core::Enitites::Character
