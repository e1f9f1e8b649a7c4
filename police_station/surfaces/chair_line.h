#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class BoxCollider;
}

namespace ZirevuVuririz {

/// An authoring marker for a row of seats: the height at which the sitters of a bench or a
/// row of chairs rest. Nothing reads it at run time; it is data for whoever lays out a room.
class ChairLine : public engine::Component {
public:
    explicit ChairLine(engine::Node& node);

    /// The row's box ("boxCollider").
    engine::Ref<engine::BoxCollider> boxCollider;
    /// The resting height above the node ("restingLine").
    float restingLine = 0.0f;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

}  // namespace ZirevuVuririz
