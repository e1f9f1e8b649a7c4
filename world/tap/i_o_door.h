#pragma once

#include <string>

#include "platform/engine/core/ref.h"
#include "world/tap/i_o_simple_tap.h"

namespace Core {

/// A door of two states, closed (0) and open (1), tapped between them. It is always
/// static, and plays its opening or closing sound instead of a tap sound.
class IODoor : public IOSimpleTap {
public:
    explicit IODoor(engine::Node& node);

    /// The open door: the second entry of `States`, set in Init; none when the door does
    /// not have exactly two states.
    engine::Ref<engine::Node> Open;
    /// The closed door: the first entry of `States`, set in Init.
    engine::Ref<engine::Node> Close;
    /// Played when the door opens ("openClip"); none when empty.
    std::string openClip;
    /// Played when the door closes ("closeClip"); none when empty.
    std::string closeClip;

    /// As a tap object, then static. A door without exactly two states logs "Incorrect
    /// States" and keeps cycling through what it has, with no Open or Close.
    void Init() override;
    /// Advances the state and plays closeClip on reaching 0, openClip on reaching 1.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Core
