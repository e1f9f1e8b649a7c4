#include "platform/engine/core/operation_registry.h"

#include "platform/engine/core/node.h"
#include "platform/engine/core/ref.h"

namespace engine {

OperationRegistry& OperationRegistry::Instance() {
    static OperationRegistry registry;
    return registry;
}

void OperationRegistry::Add(std::string name, std::type_index type, Call call) {
    Declarations& declarations = declarations_[std::move(name)];
    for (Declaration& declaration : declarations) {
        if (declaration.type == type) {
            declaration.call = std::move(call);
            return;
        }
    }
    declarations.push_back({type, std::move(call)});
}

bool OperationRegistry::Has(std::string_view name) const { return declarations_.find(name) != declarations_.end(); }

bool OperationRegistry::CallFirst(const Declarations& declarations, Component& component) {
    // One declaration answers, so a type whose base declares the same name is called once:
    // the component's own type's, so that a subclass can answer with an operation of its
    // own, and otherwise the first declared of its bases.
    const std::type_index own(typeid(component));
    for (const Declaration& declaration : declarations)
        if (declaration.type == own) return declaration.call(component);
    for (const Declaration& declaration : declarations)
        if (declaration.call(component)) return true;
    return false;
}

bool OperationRegistry::InvokeOn(Component& component, std::string_view name) const {
    auto it = declarations_.find(name);
    if (it == declarations_.end() || component.IsDestroyRequested()) return false;
    return CallFirst(it->second, component);
}

size_t OperationRegistry::Invoke(Node& node, std::string_view name) const {
    auto it = declarations_.find(name);
    if (it == declarations_.end()) return 0;
    // An operation may add components to the node or destroy some: walk a snapshot of weak
    // references, so the list can change under the walk.
    std::vector<Ref<Component>> targets;
    targets.reserve(node.ComponentCount());
    for (size_t i = 0; i < node.ComponentCount(); ++i) targets.emplace_back(node.ComponentAt(i));
    size_t answered = 0;
    for (const Ref<Component>& ref : targets) {
        Component* component = ref.Get();
        if (!component || component->IsDestroyRequested()) continue;
        if (CallFirst(it->second, *component)) ++answered;
    }
    return answered;
}

}  // namespace engine
