/*
 * Sets a wearing part up for hats, giving WearingPart the head's id and sorting order, and exposes
 * their rest point as a field.
 */
#include "characters/i_e_head.h"

#include "framework/core/id.h"
#include "platform/engine/core/fields.h"

namespace Core::Enitites::Character {

IEHead::IEHead(engine::Node& node) : WearingPart(node, ID::CHARACTER_HEAD, HAT_SORTING_ORDER) {}

void IEHead::Fields(engine::FieldVisitor& visitor) {
    IEntity::Fields(visitor);
    visitor.Field("hatRestPoint", hatRestPoint);
}

}  // namespace Core::Enitites::Character
