/*
 * Holds an on/off value and keeps the check mark's enabled state equal to it. A click and SetIsOn
 * share one path: store the value, update the mark, then tell the listeners, who so find both
 * already changed.
 */
#include "platform/engine/ui/toggle.h"

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/core/node.h"

namespace engine {

Toggle::Toggle(Node& node) : Selectable(node) {}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    // A listener may destroy this toggle, so Invoke gets a check that tells whether it still
    // exists.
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

// Fields hands isOn_ to the visitor without touching the mark, so the two are brought in line
// here.
void Toggle::Awake() { ShowGraphic(); }

void Toggle::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    visitor.Field("graphic", graphic);
    visitor.Field("isOn", isOn_);
}

}  // namespace engine
