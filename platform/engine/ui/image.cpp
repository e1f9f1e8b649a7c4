/*
 * Hands the picture path and the aspect flag to a field visitor after Graphic's own fields.
 */
#include "platform/engine/ui/image.h"

#include "platform/engine/core/fields.h"

namespace engine {

Image::Image(Node& node) : Graphic(node) {}

void Image::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    visitor.Field("sprite", sprite);
    visitor.Field("preserveAspect", preserveAspect);
}

}  // namespace engine
