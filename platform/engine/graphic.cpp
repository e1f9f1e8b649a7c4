/*
 * Common base of drawn components, which reaches its layout and canvas through its node and shows
 * its shared fields to a visitor.
 */
#include "platform/engine/graphic.h"

#include "platform/engine/canvas.h"
#include "platform/engine/fields.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_transform.h"

namespace engine {

Graphic::Graphic(Node& node) : Component(node) {}

// Looked up at each call, so it follows later changes to the node.
RectTransform* Graphic::GetRectTransform() const { return GetNode()->GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return Canvas::RootOf(*GetNode()); }

void Graphic::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("color", color);
    visitor.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
