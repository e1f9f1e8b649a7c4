#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/listener_list.h"
#include "platform/engine/pointer_event.h"
#include "platform/engine/ref.h"

namespace engine {

class Graphic;

/// An on/off user-interface control, such as a check box. A click (a pointer down and up
/// over it while interactable) flips it; `graphic`, the check mark, is enabled while it is
/// on. Listeners hear every change of the value, with the new value.
class Toggle final : public Component, public PointerHandler {
public:
    explicit Toggle(Node& node);

    // --- authored fields ------------------------------------------------------------
    /// Takes clicks ("interactable").
    bool interactable = true;
    /// The check mark, shown while on ("graphic"); may be none.
    Ref<Graphic> graphic;
    // The value itself is authored as "isOn".

    // --- value ----------------------------------------------------------------------
    bool IsOn() const { return isOn_; }
    /// Sets the value; listeners hear it when it changed.
    void SetIsOn(bool on);
    /// Sets the value without telling the listeners.
    void SetIsOnWithoutNotify(bool on);

    // --- listeners ------------------------------------------------------------------
    ListenerId AddValueChangedListener(std::function<void(bool)> listener);
    bool RemoveValueChangedListener(ListenerId id);
    void RemoveAllValueChangedListeners();

    /// Interactable, enabled and on an active node.
    bool IsInteractable() const;
    /// Flips the value as a tap would: does nothing when it is not interactable.
    void Click();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDisable() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }

private:
    void ShowGraphic() const;

    bool isOn_ = true;
    ListenerList<bool> listeners_;
    bool pressed_ = false;
    int pressPointer_ = 0;
};

}  // namespace engine
