/*
 * Turns a node subtree into one JSON value, depth first: each node's own properties, then its
 * components, then its children. Component fields come through a visitor that the component
 * drives, which stores each value under its field name. References are worked out from the live
 * tree rather than from the JSON built so far, so they may point to nodes not yet written. One
 * failing component ends the whole write, and its message travels back up through the recursion.
 */
#include "platform/engine/document_writer.h"

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"

namespace engine {

namespace {

DocumentJson Array(Vector2 v) { return DocumentJson::array({v.x, v.y}); }
DocumentJson Array(Vector3 v) { return DocumentJson::array({v.x, v.y, v.z}); }

// A name path when every step names exactly one child; otherwise child indices.
DocumentJson PathTo(const Node& root, const Node& target) {
    // The target must lie at or below the root; the walk stops only there, and from any other node
    // it would run past the top of the tree. Steps are collected target first.
    std::vector<const Node*> chain;
    for (const Node* n = &target; n != &root; n = n->Parent()) chain.push_back(n);
    bool namesWork = true;
    for (const Node* n : chain) {
        const std::string& name = n->Name();
        // A slash inside a name would read as two steps.
        if (name.empty() || name.find('/') != std::string::npos) namesWork = false;
        // The count includes the node itself, so 1 means unique. Two siblings called "Glass" give
        // 2, and the entire path switches to indices, not just that step.
        size_t same = 0;
        for (size_t i = 0; i < n->Parent()->ChildCount(); ++i) same += n->Parent()->Child(i)->Name() == name;
        if (same != 1) namesWork = false;
    }
    if (namesWork) return target.PathFrom(&root);
    DocumentJson indices = DocumentJson::array();
    // Reversed to run from the root down: the third child of the root's first child becomes [0,
    // 2].
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) indices.push_back(static_cast<size_t>((*it)->SiblingIndex()));
    return indices;
}

// Only reads the fields, although the visitor interface passes them as mutable. It keeps
// references to the root and the output object, so both must outlive it.
class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter(const Node& root, DocumentJson& out) : root_(root), out_(out) {}

    void Field(const char* name, bool& value) override { out_[name] = value; }
    void Field(const char* name, int32_t& value) override { out_[name] = value; }
    void Field(const char* name, float& value) override { out_[name] = value; }
    void Field(const char* name, std::string& value) override { out_[name] = value; }
    void Field(const char* name, Vector2& value) override { out_[name] = Array(value); }
    void Field(const char* name, Vector3& value) override { out_[name] = Array(value); }
    void Field(const char* name, Color& value) override { out_[name] = DocumentJson::array({value.r, value.g, value.b, value.a}); }
    void Field(const char* name, std::vector<int32_t>& value) override { out_[name] = value; }
    void Field(const char* name, std::vector<float>& value) override { out_[name] = value; }
    void Field(const char* name, std::vector<std::string>& value) override { out_[name] = value; }
    void Field(const char* name, std::vector<Vector2>& value) override {
        DocumentJson list = DocumentJson::array();
        for (Vector2 v : value) list.push_back(Array(v));
        out_[name] = std::move(list);
    }
    void RefField(const char* name, RefSlot slot) override { out_[name] = Reference(slot); }
    void RefListField(const char* name, std::vector<RefSlot> slots,
                      const std::function<std::vector<RefSlot>(size_t)>& /*resize*/) override {
        // Null entries are written as null, so later entries keep their positions.
        DocumentJson list = DocumentJson::array();
        for (const RefSlot& slot : slots) list.push_back(Reference(slot));
        out_[name] = std::move(list);
    }
    using FieldVisitor::Field;

private:
    // Gives null for an empty slot, an instance id for a target outside the written subtree, and
    // otherwise a path, with a component index if the target is a component.
    DocumentJson Reference(const RefSlot& slot) const {
        Object* target = slot.get(slot.ref);
        if (!target) return nullptr;
        auto* component = dynamic_cast<Component*>(target);
        const Node* node = component ? component->GetNode() : dynamic_cast<const Node*>(target);
        // This test must precede PathTo, which relies on the target being under the root.
        if (!node || !node->IsChildOf(&root_)) return DocumentJson{{"object", target->GetInstanceID()}};
        DocumentJson ref{{"ref", PathTo(root_, *node)}};
        // The index counts all components of the node, whatever their type, matching the order of
        // the written "components" array.
        if (component)
            for (size_t i = 0; i < node->ComponentCount(); ++i)
                if (node->ComponentAt(i) == component) ref["component"] = i;
        return ref;
    }

    const Node& root_;
    DocumentJson& out_;
};

}  // namespace

// On failure the partly built document is dropped and only the fault text reaches the caller.
std::optional<DocumentJson> DocumentWriter::Write(std::string& fault) {
    DocumentJson out;
    if (!WriteNode(root_, out, fault)) return std::nullopt;
    return out;
}

bool DocumentWriter::WriteNode(Node& node, DocumentJson& out, std::string& fault) {
    Engine& engine = node.GetEngine();
    out = DocumentJson::object();
    out["name"] = node.Name();
    out["tag"] = node.Tag();
    // A layer without a name is stored as its number instead.
    const std::string& layerName = engine.LayerToName(node.Layer());
    if (layerName.empty())
        out["layer"] = node.Layer();
    else
        out["layer"] = layerName;
    out["active"] = node.ActiveSelf();
    out["transform"] = DocumentJson{{"position", Array(node.LocalPosition())},
                            {"rotation", node.LocalRotation()},
                            {"scale", Array(node.LocalScale())}};
    DocumentJson components = DocumentJson::array();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (c->TypeName().empty()) {
            // Starting the path at the root's parent puts the root's own name in the message.
            fault = "component " + std::to_string(i) + " of node '" + node.PathFrom(root_.Parent()) +
                    "' is of an unregistered type";
            return false;
        }
        DocumentJson fields = DocumentJson::object();
        JsonFieldWriter writer(root_, fields);
        c->Fields(writer);
        components.push_back(DocumentJson{{"type", c->TypeName()}, {"enabled", c->Enabled()}, {"fields", std::move(fields)}});
    }
    out["components"] = std::move(components);
    // Children keep their sibling order, which index paths in references depend on.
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
