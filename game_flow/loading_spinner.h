#pragma once

#include "platform/engine/core/component.h"

namespace GameFlow {

/// Turns its node round at a steady speed, to show that something is under way.
class LoadingSpinner : public engine::Component {
public:
    explicit LoadingSpinner(engine::Node& node);

    /// Degrees a second; negative turns clockwise ("degreesPerSecond").
    float degreesPerSecond = -270.0f;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }
};

}  // namespace GameFlow
