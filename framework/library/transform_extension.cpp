/*
 * Searches a node tree by name through recursion, with the direct-child lookup as the building
 * block of the other searches. The deep searches test all direct children of a parent before
 * descending, so a shallow match comes ahead of one inside an earlier sibling.
 */
#include "framework/library/transform_extension.h"

#include "platform/engine/core/node.h"

namespace Library::Extensions {

engine::Node* TransformExtension::FindDeepChild(const engine::Node* parent, std::string_view name) {
    if (!parent) return nullptr;
    // With children B (holding an X) and then X, this returns the direct X, not the one inside B.
    if (engine::Node* direct = FindChildIncludingInactive(parent, name)) return direct;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (engine::Node* deep = FindDeepChild(parent->Child(i), name)) return deep;
    return nullptr;
}

std::vector<engine::Node*> TransformExtension::FindAllDeepChildren(const engine::Node* parent, std::string_view name) {
    std::vector<engine::Node*> found;
    CollectDeepChildren(parent, name, found);
    return found;
}

void TransformExtension::CollectDeepChildren(const engine::Node* parent, std::string_view name,
                                             std::vector<engine::Node*>& out) {
    if (!parent) return;
    // A hit does not stop the descent: its own subtree is searched too. A second sibling of the
    // same name is not added, but its children are still visited.
    if (engine::Node* direct = FindChildIncludingInactive(parent, name)) out.push_back(direct);
    for (size_t i = 0; i < parent->ChildCount(); ++i) CollectDeepChildren(parent->Child(i), name, out);
}

engine::Node* TransformExtension::FindChildIncludingInactive(const engine::Node* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i)->Name() == name) return parent->Child(i);
    return nullptr;
}

engine::Node* TransformExtension::FindByHierarchy(engine::Node* parent, const std::vector<std::string>& hierarchy) {
    engine::Node* node = parent;
    for (const std::string& name : hierarchy) {
        // The lookup accepts a null node, so a null parent with a non-empty path ends here at the
        // first level.
        node = FindChildIncludingInactive(node, name);
        if (!node) return nullptr;
    }
    return node;
}

}  // namespace Library::Extensions
