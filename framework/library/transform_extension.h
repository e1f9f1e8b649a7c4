#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

namespace Library::Extensions {

/// Searches of a node tree by name. Every search visits children in sibling order and sees
/// inactive nodes; none of them returns the starting node itself (except FindByHierarchy
/// with an empty path). A null start finds nothing.
struct TransformExtension {
    /// The first direct child named `name`; failing that, the same search below each child in
    /// turn, each subtree searched completely before the next child's.
    static engine::Node* FindDeepChild(const engine::Node* parent, std::string_view name);

    /// The first direct child named `name` (if any), followed by the results of the same
    /// search below each child in turn: at most one hit per parent node.
    static std::vector<engine::Node*> FindAllDeepChildren(const engine::Node* parent, std::string_view name);

    /// The first direct child whose name equals `name` exactly, or null.
    static engine::Node* FindChildIncludingInactive(const engine::Node* parent, std::string_view name);

    /// Follows `hierarchy` one child name per level from `parent`; null as soon as a level
    /// is missing. An empty path returns `parent`.
    static engine::Node* FindByHierarchy(engine::Node* parent, const std::vector<std::string>& hierarchy);

private:
    static void CollectDeepChildren(const engine::Node* parent, std::string_view name, std::vector<engine::Node*>& out);
};

}  // namespace Library::Extensions
