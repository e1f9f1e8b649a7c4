#pragma once

#include "platform/engine/pointer_event.h"

namespace engine {

/// The one pointer pressing a user-interface control (Button, Toggle): a press starts on a
/// down while the control is interactable, and the same pointer's up ends it.
class ControlPress {
public:
    void Down(const PointerEventData& data, bool interactable) {
        if (pressed_ || !interactable) return;
        pressed_ = true;
        pointer_ = data.pointerId;
    }
    /// True when this up ends the press.
    bool Up(const PointerEventData& data) {
        if (!pressed_ || data.pointerId != pointer_) return false;
        pressed_ = false;
        return true;
    }
    void Cancel() { pressed_ = false; }

private:
    bool pressed_ = false;
    int pointer_ = 0;
};

}  // namespace engine
