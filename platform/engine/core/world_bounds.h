#pragma once

#include <algorithm>

#include "platform/engine/core/math.h"
#include "platform/engine/core/node.h"

namespace engine {

/// The world-space axis-aligned box around a rectangle of the node's local space: the
/// bounds of its four transformed corners (a rotated node's box grows to hold them).
inline Rect WorldBounds(const Node& node, const Rect& local) {
    const Vector2 corners[4] = {local.min, {local.max.x, local.min.y}, {local.min.x, local.max.y}, local.max};
    const Affine2 toWorld = node.WorldAffine();
    Rect r;
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = toWorld.Apply(corners[i]);
        if (i == 0) {
            r.min = r.max = p;
        } else {
            r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
            r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
        }
    }
    return r;
}

}  // namespace engine
