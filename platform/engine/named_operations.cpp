/*
 * Keeps one process-wide table from "Type.Operation" strings to callables and finds the component
 * a binding should run on. The two lookups are separate: Find gives the operation and FindTarget
 * the component. The pair must agree on the type, because an operation registered from a method
 * casts its argument without a check.
 */
#include "platform/engine/named_operations.h"

#include "platform/engine/component.h"
#include "platform/engine/node.h"

namespace engine {

NamedOperations& NamedOperations::Instance() {
    static NamedOperations instance;
    return instance;
}

void NamedOperations::Register(std::string typeName, std::string operation, Operation op) {
    operations_[typeName + "." + operation] = std::move(op);
}

const NamedOperations::Operation* NamedOperations::Find(std::string_view binding) const {
    auto it = operations_.find(binding);
    // An entry that holds an empty function counts as not found, so a non-null result can be
    // called.
    return it != operations_.end() && it->second ? &it->second : nullptr;
}

bool NamedOperations::Split(std::string_view binding, std::string_view& type, std::string_view& operation) {
    const size_t dot = binding.rfind('.');
    // ".Exit" and "Gate." are refused; "A.B.Run" splits into "A.B" and "Run".
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == binding.size()) return false;
    type = binding.substr(0, dot);
    operation = binding.substr(dot + 1);
    return true;
}

Component* NamedOperations::FindTarget(Node* node, std::string_view binding, bool searchUp) {
    std::string_view type, operation;
    if (!Split(binding, type, operation)) return nullptr;
    // Without searchUp the step yields null, which ends the loop after the first node.
    for (Node* n = node; n; n = searchUp ? n->Parent() : nullptr) {
        const size_t count = n->ComponentCount();
        for (size_t i = 0; i < count; ++i) {
            Component* component = n->ComponentAt(i);
            if (!component->IsDestroyRequested() && component->TypeName() == type) return component;
        }
    }
    return nullptr;
}

}  // namespace engine
