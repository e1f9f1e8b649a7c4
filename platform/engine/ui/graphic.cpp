/*
 * Looks up a drawn element's rectangle and canvas from its node on each call, and hands its tint
 * and pointer flag to a field visitor after the base component's fields.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/ui/canvas.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

Graphic::Graphic(Node& node) : Component(node) {}

RectTransform* Graphic::GetRectTransform() const { return GetNode()->GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return Canvas::RootOf(*GetNode()); }

void Graphic::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("color", color);
    visitor.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
