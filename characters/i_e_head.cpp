#include "characters/i_e_head.h"

#include "characters/worn_prop.h"
#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "platform/engine/core/fields.h"

namespace Core::Enitites::Character {

IEHead::IEHead(engine::Node& node) : IEntity(node) {}

void IEHead::Fields(engine::FieldVisitor& visitor) {
    IEntity::Fields(visitor);
    visitor.Field("hatRestPoint", hatRestPoint);
}

void IEHead::Init() { id = ID::CHARACTER_HEAD; }

bool IEHead::OnHandleInteractee(IObject* interactee) {
    if (!interactee) return false;
    PutOn(*this, *interactee, hatRestPoint);
    return true;
}

void IEHead::OnChildAttached(IEntity* child) {
    IEntity::OnChildAttached(child);
    SetWornSortingOrder(*child, HAT_SORTING_ORDER);
}

void IEHead::OnChildRemoved(IEntity* child) {
    IEntity::OnChildRemoved(child);
    SetWornSortingOrder(*child, 0);
}

}  // namespace Core::Enitites::Character
