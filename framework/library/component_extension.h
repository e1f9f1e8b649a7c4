#pragma once

#include <string>

namespace engine {
class Component;
class Node;
}  // namespace engine

namespace Library::Extensions {

/// Names of components as analytics reports them.
struct ComponentExtension {
    /// The dotted path of node names from the topmost ancestor down to the component's node:
    /// "Room.Shelf.Cup". A node without a parent gives its own name; a null component "".
    static std::string GetAnalyticsName(const engine::Component* component);
    /// The same for a node.
    static std::string GetAnalyticsName(const engine::Node* node);
};

}  // namespace Library::Extensions
