/*
 * Flips an on/off value when one pointer is pressed and released over the control, keeps the
 * mark's enabled state in step, and then tells the listeners. Clicks and SetIsOn share one path,
 * which stops early when the value is unchanged.
 */
#include "platform/engine/toggle.h"

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/graphic.h"
#include "platform/engine/node.h"
#include "platform/engine/ui_system.h"

namespace engine {

Toggle::Toggle(Node& node) : Component(node) {}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    // A listener may destroy this toggle, so the predicate lets Invoke check that it still exists.
    // Value and mark are already updated when listeners run.
    const Ref<Toggle> self(this);
    listeners_.Invoke([&self] { return static_cast<bool>(self); }, on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() const {
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn_);
}

ListenerId Toggle::AddValueChangedListener(std::function<void(bool)> listener) {
    return listeners_.Add(std::move(listener));
}

bool Toggle::RemoveValueChangedListener(ListenerId id) { return listeners_.Remove(id); }

void Toggle::RemoveAllValueChangedListeners() { listeners_.Clear(); }

bool Toggle::IsInteractable() const { return interactable && IsActiveAndEnabled() && !IsDestroyRequested(); }

void Toggle::Click() {
    if (IsInteractable()) SetIsOn(!isOn_);
}

// Fields exposes isOn_ without touching the mark, so the two are matched here.
void Toggle::Awake() { ShowGraphic(); }

// Forgets a held press, so a release after re-enabling does not click.
void Toggle::OnDisable() { pressed_ = false; }

void Toggle::OnPointerDown(const PointerEventData& data) {
    // The first pointer owns the press; others are ignored until it ends.
    if (pressed_ || !IsInteractable()) return;
    pressed_ = true;
    pressPointer_ = data.pointerId;
}

void Toggle::OnPointerUp(const PointerEventData& data) {
    if (!pressed_ || data.pointerId != pressPointer_) return;
    pressed_ = false;
    // Click checks IsInteractable again, so a toggle locked during the press does not flip.
    if (GetEngine().Ui().IsOver(*GetNode(), data.position)) Click();
}

void Toggle::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("interactable", interactable);
    visitor.Field("graphic", graphic);
    visitor.Field("isOn", isOn_);
}

}  // namespace engine
