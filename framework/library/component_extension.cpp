/*
 * Builds a node's dotted path by following parent links upward and then joining the collected
 * names in reverse.
 */
#include "framework/library/component_extension.h"

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/node.h"

namespace Library::Extensions {

std::string ComponentExtension::GetAnalyticsName(const engine::Component* component) {
    return component ? GetAnalyticsName(component->GetNode()) : std::string();
}

std::string ComponentExtension::GetAnalyticsName(const engine::Node* node) {
    // Filled from the node up to its root, hence the backward join; a null node leaves it empty
    // and yields an empty string.
    std::vector<const engine::Node*> chain;
    for (const engine::Node* n = node; n; n = n->Parent()) chain.push_back(n);
    std::string name;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) name += '.';
        name += (*it)->Name();
    }
    return name;
}

}  // namespace Library::Extensions
