#pragma once

#include <cstdint>

#include "platform/engine/core/component.h"
#include "platform/engine/input/pointer_event.h"

namespace engine {

/// Base of the user-interface controls a pointer presses (Button, Toggle). A press starts
/// on a pointer's down while the control is interactable; the same pointer's up over the
/// control again clicks it.
class Selectable : public Component, public PointerHandler {
public:
    // --- authored fields ------------------------------------------------------------
    /// Takes clicks ("interactable"). An uninteractable control still covers what lies
    /// behind it.
    bool interactable = true;

    /// Interactable, enabled and on an active node.
    bool IsInteractable() const;
    /// Clicks the control as a tap would: does nothing when it is not interactable.
    void Click();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void Fields(FieldVisitor& visitor) override;

protected:
    explicit Selectable(Node& node);

    /// What a click of the interactable control does.
    virtual void OnClick() = 0;
    void OnDisable() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }

private:
    bool pressed_ = false;
    int pointer_ = 0;
};

}  // namespace engine
