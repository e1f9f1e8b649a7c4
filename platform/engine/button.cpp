/*
 * Turns a press and release of one pointer into a click, which runs the operations named in
 * onClick and then the listeners added in code. OnPointerDown remembers the pointer, and
 * OnPointerUp clicks only when that pointer is released over the node. Code run by a click may
 * destroy the button, so Click and CallBindings each hold a Ref to it and test that before going
 * on.
 */
#include "platform/engine/button.h"

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/named_operations.h"
#include "platform/engine/node.h"
#include "platform/engine/ui_system.h"

namespace engine {

Button::Button(Node& node) : Component(node) {}

ListenerId Button::AddClickListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }

bool Button::RemoveClickListener(ListenerId id) { return listeners_.Remove(id); }

void Button::RemoveAllClickListeners() { listeners_.Clear(); }

bool Button::IsInteractable() const { return interactable && IsActiveAndEnabled() && !IsDestroyRequested(); }

void Button::Awake() {
    const NamedOperations& operations = NamedOperations::Instance();
    // An unknown name is only reported here; the binding stays in the list and is looked up again
    // on each click.
    for (const std::string& binding : onClick)
        if (!operations.Find(binding))
            GetEngine().GetLog().Warning("Button binding \"" + binding + "\" is not a registered operation",
                                         GetNode()->Name(), GetInstanceID());
}

// Forgets a press under way, so a release that comes after the button is enabled again does not
// click.
void Button::OnDisable() { pressed_ = false; }

void Button::Click() {
    if (!IsInteractable()) return;
    const Ref<Button> self(this);
    CallBindings();
    if (!self) return;
    listeners_.Invoke([&self] { return static_cast<bool>(self); });
}

void Button::CallBindings() {
    const Ref<Button> self(this);
    Log& log = GetEngine().GetLog();
    const NamedOperations& operations = NamedOperations::Instance();
    // By index: a binding may change the button's fields.
    for (size_t i = 0; self && i < onClick.size(); ++i) {
        const std::string binding = onClick[i];
        // The target list may be shorter than onClick. With three bindings and one target, those
        // at index 1 and 2 start from the button's own node, as does a target with id 0.
        const Ref<Node>* target = i < onClickTargets.size() ? &onClickTargets[i] : nullptr;
        // A nonzero id that no longer resolves is a lost target: the binding is skipped instead of
        // falling back to the button's own node.
        if (target && target->Id() != 0 && !*target) {
            log.Warning("Button binding \"" + binding + "\" targets a node that no longer exists", GetNode()->Name(),
                        GetInstanceID());
            continue;
        }
        const NamedOperations::Operation* operation = operations.Find(binding);
        Component* component = target && *target ? NamedOperations::FindTarget(target->Get(), binding, false)
                                                 : NamedOperations::FindTarget(GetNode(), binding, true);
        // One failed binding does not stop the later ones. If both are missing, the warning names
        // the operation.
        if (!operation || !component) {
            log.Warning("Button binding \"" + binding + "\" finds no " + (operation ? "component to call" : "operation"),
                        GetNode()->Name(), GetInstanceID());
            continue;
        }
        (*operation)(*component);
    }
}

bool Button::IsUnder(Vector2 screenPosition) const {
    return GetEngine().Ui().IsOver(*GetNode(), screenPosition);
}

void Button::OnPointerDown(const PointerEventData& data) {
    // While one pointer holds the button, presses by others are ignored.
    if (pressed_ || !IsInteractable()) return;
    pressed_ = true;
    pressPointer_ = data.pointerId;
}

void Button::OnPointerUp(const PointerEventData& data) {
    if (!pressed_ || data.pointerId != pressPointer_) return;
    // Cleared before Click, since the button may no longer exist when Click returns.
    pressed_ = false;
    if (IsUnder(data.position)) Click();
}

void Button::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("interactable", interactable);
    visitor.Field("onClick", onClick);
    visitor.Field("onClickTargets", onClickTargets);
}

}  // namespace engine
