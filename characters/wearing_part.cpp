/*
 * Takes a dropped prop as a child, slides it to the worn point and switches its sprite order as it
 * comes and goes. The order changes in the attach and remove hooks, which IEntity::SetParent
 * calls.
 */
#include "characters/wearing_part.h"

#include <optional>

#include "framework/core/rest_point.h"
#include "framework/entities/i_object.h"
#include "platform/engine/core/node.h"
#include "platform/engine/drawing/sprite_renderer.h"

namespace Core::Enitites::Character {
namespace {

void SetSortingOrder(IEntity& child, int32_t order) {
    if (auto* sprite = child.GetNode()->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = order;
}

}  // namespace

WearingPart::WearingPart(engine::Node& node, int32_t typeId_, int32_t sortingOrder_)
    : IEntity(node), typeId(typeId_), sortingOrder(sortingOrder_) {}

// Replaces an id read from the scene document with the one fixed by the constructor.
void WearingPart::Init() { id = typeId; }

bool WearingPart::OnHandleInteractee(IObject* interactee) {
    if (!interactee) return false;
    // Parenting comes first because the target below is in this part's node space.
    interactee->SetParent(this);
    interactee->MoveTo(RestTarget(*interactee->GetNode(), WornRestPoint()), std::nullopt, true);
    return true;
}

void WearingPart::OnChildAttached(IEntity* child) {
    IEntity::OnChildAttached(child);
    SetSortingOrder(*child, sortingOrder);
}

void WearingPart::OnChildRemoved(IEntity* child) {
    IEntity::OnChildRemoved(child);
    // IEntity::SetParent calls the old holder's hook before the new one's, so a prop passed
    // between two parts ends with the new order, not 0.
    SetSortingOrder(*child, 0);
}

}  // namespace Core::Enitites::Character
