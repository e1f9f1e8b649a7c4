/*
 * Stores a prop's resting offset and works out where its origin goes on a holder.
 */
#include "framework/core/rest_point.h"

#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"

namespace Core {

RestPoint::RestPoint(engine::Node& node) : engine::Component(node) {}

void RestPoint::Fields(engine::FieldVisitor& v) {
    engine::Component::Fields(v);
    v.Field("restPoint", restPoint);
}

engine::Vector3 RestTarget(const engine::Node& prop, engine::Vector3 anchorLocal) {
    const RestPoint* rest = prop.GetComponent<RestPoint>();
    if (!rest) return anchorLocal;
    // An anchor of (2, 5, -1) and a restPoint of (0.5, -1) give (1.5, 6, -1). The offset is used
    // unrotated and unscaled, in the holder's axes.
    return {anchorLocal.x - rest->restPoint.x, anchorLocal.y - rest->restPoint.y, anchorLocal.z};
}

}  // namespace Core
