#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/listener_list.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/selectable.h"

namespace engine {

class Graphic;

/// An on/off user-interface control, such as a check box. A click (a pointer down and up
/// over it while interactable) flips it; `graphic`, the check mark, is enabled while it is
/// on. Listeners hear every change of the value, with the new value.
class Toggle final : public Selectable {
public:
    explicit Toggle(Node& node);

    // --- authored fields ------------------------------------------------------------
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

    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    /// Flips the value.
    void OnClick() override { SetIsOn(!isOn_); }

private:
    void ShowGraphic() const;

    bool isOn_ = true;
    ListenerList<bool> listeners_;
};

}  // namespace engine
