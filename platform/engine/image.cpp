/*
 * Adds a sprite and an aspect setting to Graphic, visited after the inherited fields.
 */
#include "platform/engine/image.h"

#include "platform/engine/fields.h"

namespace engine {

Image::Image(Node& node) : Graphic(node) {}

void Image::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    visitor.Field("sprite", sprite);
    visitor.Field("preserveAspect", preserveAspect);
}

}  // namespace engine
