#pragma once

#include <string>

#include "platform/engine/core/ref.h"
#include "world/props/i_o_simple.h"

namespace ZirevuVuririz {

/// A prop of two looks that a tap switches between, and that is carried like any other: a
/// flask with its cap on or off, a folder open or shut. The looks are its child nodes "open"
/// and "close", or else "on" and "off"; it starts closed. Its kind is MIDBREADTH.
class IOIntermediate : public Core::Enitites::IOSimple {
public:
    explicit IOIntermediate(engine::Node& node);

    engine::Ref<engine::Node> open;
    engine::Ref<engine::Node> close;
    /// The one of `open` and `close` that is active.
    engine::Ref<engine::Node> currentState;
    /// Played on every tap: "Audio/light tap".
    std::string tapSound;

    /// Type MIDBREADTH; handed to floors, chairs, walls, surfaces, mid surfaces and hands.
    /// The simple prop's Init is not run.
    void Init() override;
    /// Plays the tap sound and shows the other look; always uses the tap.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Shows `state` alone, silently.
    void SetCurrentState(engine::Node* state);

    bool IsOpen() const { return currentState && currentState == open; }

    void StateFields(engine::FieldVisitor& visitor) override;
};

}  // namespace ZirevuVuririz
