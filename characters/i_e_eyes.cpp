/*
 * Sets a wearing part up for glasses, giving WearingPart the eyes' id and sorting order, and
 * exposes their rest point as a field.
 */
#include "characters/i_e_eyes.h"

#include "framework/core/id.h"
#include "platform/engine/core/fields.h"

namespace Core::Enitites::Character {

IEEyes::IEEyes(engine::Node& node) : WearingPart(node, ID::CHARACTER_EYES, GLASSES_SORTING_ORDER) {}

void IEEyes::Fields(engine::FieldVisitor& visitor) {
    IEntity::Fields(visitor);
    visitor.Field("spectRestPoint", spectRestPoint);
}

}  // namespace Core::Enitites::Character
