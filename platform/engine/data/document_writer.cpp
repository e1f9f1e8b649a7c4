/*
 * Turns a live node tree into a JSON document by walking it depth first: a node's own properties,
 * then its components, then its children. Component fields are gathered by handing a
 * JsonFieldWriter to the component's Fields call, with references written relative to the root the
 * walk began from. The first fault ends the walk and is passed up through the recursion, so the
 * caller gets a whole document or none.
 */
#include "platform/engine/data/document_writer.h"

#include "platform/engine/core/component.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/data/json_field_writer.h"
#include "platform/engine/core/node.h"

namespace engine {

namespace {

// A name path when every step names exactly one child; otherwise child indices.
DocumentJson PathTo(const Node& root, const Node& target) {
    std::vector<const Node*> chain;
    // The target comes first and the root is left out. The target must lie under the root, or the
    // climb would run past the top of the tree.
    for (const Node* n = &target; n != &root; n = n->Parent()) chain.push_back(n);
    bool namesWork = true;
    for (const Node* n : chain) {
        const std::string& name = n->Name();
        if (name.empty() || name.find('/') != std::string::npos) namesWork = false;
        size_t same = 0;
        // The count includes the node itself, so 1 means the name is unique among its siblings;
        // two siblings named "Row" give 2 and force the index form.
        for (size_t i = 0; i < n->Parent()->ChildCount(); ++i) same += n->Parent()->Child(i)->Name() == name;
        if (same != 1) namesWork = false;
    }
    if (namesWork) return target.PathFrom(&root);
    DocumentJson indices = DocumentJson::array();
    // The chain runs upwards, so it is read backwards to give steps from the root down: a chain of
    // {C, B} becomes [index of B, index of C].
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) indices.push_back(static_cast<size_t>((*it)->SiblingIndex()));
    return indices;
}

// A reference into the subtree as a path from its root (plus the component's index on its
// node); anything outside it by instance id, which only clones accept.
DocumentJson Reference(const Node& root, Object& target) {
    auto* component = dynamic_cast<Component*>(&target);
    const Node* node = component ? component->GetNode() : dynamic_cast<const Node*>(&target);
    if (!node || !node->IsChildOf(&root)) return DocumentJson{{"object", target.GetInstanceID()}};
    DocumentJson ref{{"ref", PathTo(root, *node)}};
    // The reader refuses "component" on a node reference, so the key is added only when the target
    // is a component.
    if (component)
        for (size_t i = 0; i < node->ComponentCount(); ++i)
            if (node->ComponentAt(i) == component) ref["component"] = i;
    return ref;
}

}  // namespace

std::optional<DocumentJson> DocumentWriter::Write(std::string& fault) {
    DocumentJson out;
    if (!WriteNode(root_, out, fault)) return std::nullopt;
    return out;
}

bool DocumentWriter::WriteNode(Node& node, DocumentJson& out, std::string& fault) {
    EngineCore& engine = node.GetCore();
    out = DocumentJson::object();
    out["name"] = node.Name();
    out["tag"] = node.Tag();
    // A layer without a name is written as its number, so this key may hold either a string or a
    // number.
    const std::string& layerName = engine.LayerToName(node.Layer());
    if (layerName.empty())
        out["layer"] = node.Layer();
    else
        out["layer"] = layerName;
    out["active"] = node.ActiveSelf();
    out["transform"] = DocumentJson{{"position", JsonFieldWriter::Array(node.LocalPosition())},
                            {"rotation", node.LocalRotation()},
                            {"scale", JsonFieldWriter::Array(node.LocalScale())}};
    DocumentJson components = DocumentJson::array();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (c->TypeName().empty()) {
            fault = "component " + std::to_string(i) + " of node '" + node.PathFrom(root_.Parent()) +
                    "' is of an unregistered type";
            return false;
        }
        DocumentJson fields = DocumentJson::object();
        // The callback uses the root of the whole document, not the node being written, so paths
        // from deeply nested components still start at the top.
        JsonFieldWriter writer(fields, [this](Object& target) { return Reference(root_, target); });
        c->Fields(writer);
        // The writer holds a reference to the fields object, so the object may be moved away only
        // after Fields has returned.
        components.push_back(DocumentJson{{"type", c->TypeName()}, {"enabled", c->Enabled()}, {"fields", std::move(fields)}});
    }
    out["components"] = std::move(components);
    DocumentJson children = DocumentJson::array();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        DocumentJson child;
        if (!WriteNode(*node.Child(i), child, fault)) return false;
        children.push_back(std::move(child));
    }
    out["children"] = std::move(children);
    return true;
}

}  // namespace engine
