#include "characters/i_e_eyes.h"

#include "characters/worn_prop.h"
#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "platform/engine/core/fields.h"

namespace Core::Enitites::Character {

IEEyes::IEEyes(engine::Node& node) : IEntity(node) {}

void IEEyes::Fields(engine::FieldVisitor& visitor) {
    IEntity::Fields(visitor);
    visitor.Field("spectRestPoint", spectRestPoint);
}

void IEEyes::Init() { id = ID::CHARACTER_EYES; }

bool IEEyes::OnHandleInteractee(IObject* interactee) {
    if (!interactee) return false;
    PutOn(*this, *interactee, spectRestPoint);
    return true;
}

void IEEyes::OnChildAttached(IEntity* child) {
    IEntity::OnChildAttached(child);
    SetWornSortingOrder(*child, SPECTACLE_SORTING_ORDER);
}

void IEEyes::OnChildRemoved(IEntity* child) {
    IEntity::OnChildRemoved(child);
    SetWornSortingOrder(*child, 0);
}

}  // namespace Core::Enitites::Character
