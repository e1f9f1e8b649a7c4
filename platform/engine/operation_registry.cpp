#include "platform/engine/operation_registry.h"

#include "platform/engine/node.h"
#include "platform/engine/ref.h"

namespace engine {

OperationRegistry& OperationRegistry::Instance() {
    static OperationRegistry registry;
    return registry;
}

void OperationRegistry::Add(std::string name, Call call) { calls_[std::move(name)].push_back(std::move(call)); }

bool OperationRegistry::Has(std::string_view name) const { return calls_.find(std::string(name)) != calls_.end(); }

size_t OperationRegistry::Invoke(Node& node, std::string_view name) const {
    auto it = calls_.find(std::string(name));
    if (it == calls_.end()) return 0;
    // An operation may add components to the node or destroy some: walk a snapshot of weak
    // references, so the list can change under the walk.
    std::vector<Ref<Component>> targets;
    targets.reserve(node.ComponentCount());
    for (size_t i = 0; i < node.ComponentCount(); ++i) targets.emplace_back(node.ComponentAt(i));
    size_t answered = 0;
    for (const Ref<Component>& ref : targets) {
        Component* component = ref.Get();
        if (!component || component->IsDestroyRequested()) continue;
        // The first declaration that matches answers, so a type whose base declares the
        // same name is called once.
        for (const Call& call : it->second) {
            if (call(*component)) {
                ++answered;
                break;
            }
        }
    }
    return answered;
}

}  // namespace engine
