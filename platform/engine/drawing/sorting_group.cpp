/*
 * Hands sortingOrder to a field visitor by name, after the fields of the Component base.
 */
#include "platform/engine/drawing/sorting_group.h"

#include "platform/engine/core/fields.h"

namespace engine {

SortingGroup::SortingGroup(Node& node) : Component(node) {}

void SortingGroup::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("sortingOrder", sortingOrder);
}

}  // namespace engine
