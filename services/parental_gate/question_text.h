#pragma once

#include "platform/engine/core/component.h"

namespace ToviPlugin {

/// Marks the text that shows the question: before its first frame it becomes the question
/// text of the gate above it.
class QuestionText : public engine::Component {
public:
    explicit QuestionText(engine::Node& node);

protected:
    void Start() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

}  // namespace ToviPlugin
