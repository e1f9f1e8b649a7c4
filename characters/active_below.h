#pragma once

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/node.h"

namespace Core::Enitites::Character {

/// True when `node` and every node from it up to `top` (both included) are active by
/// their own flag. A character's parts are found while the character's tree is still
/// being switched on, before the parts are active in the hierarchy: "active" here means
/// they will be.
inline bool ActiveUpTo(const engine::Node* node, const engine::Node* top) {
    for (; node; node = node->Parent()) {
        if (!node->ActiveSelf()) return false;
        if (node == top) return true;
    }
    return false;
}

/// The enabled components of type T on `root` and below it whose nodes are active up to
/// `root`, in hierarchy order (a node's own before its children's).
template <class T>
void ActiveBelow(const engine::Node& root, std::vector<T*>& out) {
    std::vector<T*> all;
    root.GetComponentsInChildren(all, true);
    for (T* component : all)
        if (component->Enabled() && !component->IsDestroyRequested() && ActiveUpTo(component->GetNode(), &root)) out.push_back(component);
}

}  // namespace Core::Enitites::Character
