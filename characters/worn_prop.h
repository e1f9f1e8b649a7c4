#pragma once

#include <cstdint>

#include "platform/engine/core/math.h"

namespace Core::Enitites {
class IEntity;
class IObject;
}  // namespace Core::Enitites

namespace Core::Enitites::Character {

/// What a head and the eyes share: the prop becomes a child of `wearer`'s own node and
/// glides (quick slide, local z at once) so that its rest point lies on `restPointLocal`.
/// Any number of props are accepted; a second one goes to the same point.
void PutOn(IEntity& wearer, IObject& prop, engine::Vector3 restPointLocal);
/// Sets the sorting order of the sprite on `child`'s own node, when it has one.
void SetWornSortingOrder(IEntity& child, int32_t order);

}  // namespace Core::Enitites::Character
