#include "platform/engine/ui/button.h"

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/operation_registry.h"
#include "platform/engine/core/type_registry.h"

namespace engine {
namespace {

// Splits "Type.Operation" at its last dot into a registered component type name and a
// declared operation name; false when either part is empty or unknown.
bool SplitBinding(std::string_view binding, std::string_view& type, std::string_view& operation) {
    const size_t dot = binding.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == binding.size()) return false;
    type = binding.substr(0, dot);
    operation = binding.substr(dot + 1);
    return TypeRegistry::Instance().Has(type) && OperationRegistry::Instance().Has(operation);
}

// The first live component whose registered type name is `type`, on `node` or, with
// `searchUp`, on its nearest ancestor that has one.
Component* FindBindingTarget(Node* node, std::string_view type, bool searchUp) {
    for (Node* n = node; n; n = searchUp ? n->Parent() : nullptr) {
        const size_t count = n->ComponentCount();
        for (size_t i = 0; i < count; ++i) {
            Component* component = n->ComponentAt(i);
            if (!component->IsDestroyRequested() && component->TypeName() == type) return component;
        }
    }
    return nullptr;
}

}  // namespace

Button::Button(Node& node) : Selectable(node) {}

ListenerId Button::AddClickListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }

bool Button::RemoveClickListener(ListenerId id) { return listeners_.Remove(id); }

void Button::RemoveAllClickListeners() { listeners_.Clear(); }

void Button::Awake() {
    std::string_view type, operation;
    for (const std::string& binding : onClick)
        if (!SplitBinding(binding, type, operation))
            GetCore().GetLog().Warning("Button binding \"" + binding + "\" is not a registered operation",
                                         GetNode()->Name(), GetInstanceID());
}

void Button::OnClick() {
    const Ref<Button> self(this);
    CallBindings();
    if (!self) return;
    listeners_.Invoke([&self] { return static_cast<bool>(self); });
}

void Button::CallBindings() {
    const Ref<Button> self(this);
    Log& log = GetCore().GetLog();
    const OperationRegistry& operations = OperationRegistry::Instance();
    // By index: a binding may change the button's fields.
    for (size_t i = 0; self && i < onClick.size(); ++i) {
        const std::string binding = onClick[i];
        const Ref<Node>* target = i < onClickTargets.size() ? &onClickTargets[i] : nullptr;
        if (target && target->Id() != 0 && !*target) {
            log.Warning("Button binding \"" + binding + "\" targets a node that no longer exists", GetNode()->Name(),
                        GetInstanceID());
            continue;
        }
        std::string_view type, operation;
        const bool known = SplitBinding(binding, type, operation);
        Component* component = nullptr;
        if (known)
            component = target && *target ? FindBindingTarget(target->Get(), type, false)
                                          : FindBindingTarget(GetNode(), type, true);
        // A component found but of a type that does not answer the operation (nor any of
        // its bases) is a binding to no operation, as an unknown name is.
        if (component && operations.InvokeOn(*component, operation)) continue;
        log.Warning("Button binding \"" + binding + "\" finds no " +
                        (known && !component ? "component to call" : "operation"),
                    GetNode()->Name(), GetInstanceID());
    }
}

void Button::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    visitor.Field("onClick", onClick);
    visitor.Field("onClickTargets", onClickTargets);
}

}  // namespace engine
