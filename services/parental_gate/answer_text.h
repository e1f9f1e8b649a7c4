#pragma once

#include "platform/engine/core/component.h"

namespace ToviPlugin {

/// Marks the text that echoes the typed digits: before its first frame it becomes the
/// answer text of the gate above it.
class AnswerText : public engine::Component {
public:
    explicit AnswerText(engine::Node& node);

protected:
    void Start() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

}  // namespace ToviPlugin
