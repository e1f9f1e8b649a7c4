/*
 * Turns a pointer's down and up into one click: the press remembers which pointer began it, and
 * only that pointer's up ends it, clicking if the control is still the topmost hit there.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

Selectable::Selectable(Node& node) : Component(node) {}

bool Selectable::IsInteractable() const { return interactable && IsActiveAndEnabled() && !IsDestroyRequested(); }

void Selectable::Click() {
    if (IsInteractable()) OnClick();
}

void Selectable::OnPointerDown(const PointerEventData& data) {
    if (pressed_ || !IsInteractable()) return;
    pressed_ = true;
    pointer_ = data.pointerId;
}

void Selectable::OnPointerUp(const PointerEventData& data) {
    if (!pressed_ || data.pointerId != pointer_) return;
    // Cleared before the click and also when the release lands elsewhere, so the control can be
    // pressed again.
    pressed_ = false;
    if (GetCore().System<UiSystem>().IsOver(*GetNode(), data.position)) Click();
}

void Selectable::OnDisable() { pressed_ = false; }

void Selectable::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("interactable", interactable);
}

}  // namespace engine
