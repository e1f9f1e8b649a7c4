/*
 * Hands the texture key and the shown part of the texture to a field visitor, converting between
 * corners and a size on the way.
 */
#include "platform/engine/ui/raw_image.h"

#include <cmath>
#include <vector>

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"

namespace engine {

RawImage::RawImage(Node& node) : Graphic(node) {}

void RawImage::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    visitor.Field("texture", texture);
    // Written as [x, y, width, height].
    std::vector<float> uv{uvRect.min.x, uvRect.min.y, uvRect.max.x - uvRect.min.x, uvRect.max.y - uvRect.min.y};
    visitor.Field("uvRect", uv);
    // The visitor may resize the vector, so its length is checked before four elements are read.
    bool sound = uv.size() == 4;
    for (float f : uv) sound = sound && std::isfinite(f);
    if (sound) {
        // [0.25, 0, 0.5, 1] becomes the corners (0.25, 0) and (0.75, 1).
        uvRect = {{uv[0], uv[1]}, {uv[0] + uv[2], uv[1] + uv[3]}};
    } else {
        GetCore().GetLog().Warning("RawImage uvRect must be four finite numbers [x, y, width, height]; kept the old one",
                                     GetNode()->Name(), GetInstanceID());
    }
}

}  // namespace engine
