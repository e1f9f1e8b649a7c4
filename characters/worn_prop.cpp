/*
 * Offers the wearing steps as free functions, for wearers that are plain IEntity objects.
 */
#include "characters/worn_prop.h"

#include <optional>

#include "framework/core/rest_point.h"
#include "framework/entities/i_object.h"
#include "platform/engine/core/node.h"
#include "platform/engine/drawing/sprite_renderer.h"

namespace Core::Enitites::Character {

void PutOn(IEntity& wearer, IObject& prop, engine::Vector3 restPointLocal) {
    // The prop must be under the wearer before the move, since restPointLocal is measured in the
    // wearer's space.
    prop.SetParent(&wearer);
    prop.MoveTo(RestTarget(*prop.GetNode(), restPointLocal), std::nullopt, true);
}

void SetWornSortingOrder(IEntity& child, int32_t order) {
    if (auto* sprite = child.GetNode()->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = order;
}

}  // namespace Core::Enitites::Character
