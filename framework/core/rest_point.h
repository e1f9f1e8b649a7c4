#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {
class Node;
}

namespace Core {

/// Marks the point by which a prop rests on a holder (a hand, head, eyes, chair).
class RestPoint : public engine::Component {
public:
    /// Offset, in scene units, from the prop's own origin to its resting point.
    engine::Vector2 restPoint;

    explicit RestPoint(engine::Node& node);

    void Fields(engine::FieldVisitor& v) override;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

/// Where a holder puts `prop` in its own local space so that the prop's rest point lands on
/// `anchorLocal`: the anchor minus the prop's restPoint in x and y, the anchor's z. A prop
/// without a RestPoint goes with its origin on the anchor.
engine::Vector3 RestTarget(const engine::Node& prop, engine::Vector3 anchorLocal);

}  // namespace Core
