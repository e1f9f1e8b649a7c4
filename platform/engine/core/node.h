#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/affine_2d.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/object.h"

namespace engine {

class EngineCore;
class Scene;

/// A scene node: name, tag, layer, active flag, a transform relative to its parent,
/// its components and its children in sibling order. A parent owns its children;
/// everyone else refers to a node by Ref<Node> across frames.
///
/// Transforms are 2D with depth: position (x, y, z), a rotation in degrees about z and
/// a scale. The world transform is the parent's world transform applied to the local one.
class Node final : public Object {
public:
    ~Node() override;

    /// The engine core this node lives in.
    EngineCore& GetCore() const { return core_; }

    // --- identity -------------------------------------------------------------------
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Index into the engine's layer table.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    // --- activation -----------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active, and part of a loaded scene.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- hierarchy ------------------------------------------------------------------
    Node* Parent() const { return parent_; }
    Scene* GetScene() const { return scene_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return children_[index].get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Moves the node under a new parent (null: a root of its scene) at the end of its
    /// children. With keepWorld the world position, rotation and scale are kept.
    void SetParent(Node* parent, bool keepWorld = true);
    /// True when this node is `other` or lies beneath it.
    bool IsChildOf(const Node* other) const;
    Node* Root();

    // --- transform ------------------------------------------------------------------
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position);
    /// Degrees about z, counter-clockwise.
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale);

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    void SetRotation(float degrees);
    /// The world scale as the product of the scales above (shear is not represented).
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Direction and size of a local vector in world space (no translation).
    Vector2 TransformVector(Vector2 local) const;
    /// The local-to-world map of x and y, brought up to date once: for mapping many points.
    Affine2 WorldAffine() const;

    // --- components -----------------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::unique_ptr<T>(new T(*this, std::forward<Args>(args)...));
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    /// Adds a component made elsewhere (the type registry does this); it must be for this node.
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    /// This node first, then each ancestor in turn.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Node* n = this; n; n = n->parent_)
            if (includeInactive || n->activeInHierarchy_)
                if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    /// This node first, then its descendants in pre-order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t index) const { return components_[index].get(); }

    // --- move watchers ----------------------------------------------------------------
    /// While a node has move watchers, its transform and layer changes (its own and its
    /// ancestors') are reported through EngineCore::SetNodeMovedHook. Physics watches the
    /// nodes of indexed colliders; other nodes move without a call.
    void AddMoveWatcher() { ++moveWatchers_; }
    void RemoveMoveWatcher() { --moveWatchers_; }

    // --- searches -------------------------------------------------------------------
    /// The first direct child with this name, inactive ones included.
    Node* FindChild(std::string_view name) const;
    /// A "/"-separated path of child names below this node; "" is this node.
    Node* FindPath(std::string_view path) const;
    /// The path from `ancestor` (exclusive) down to this node, names joined by "/".
    std::string PathFrom(const Node* ancestor) const;

private:
    friend class EngineCore;
    friend class Scene;
    friend class Component;

    Node(Engine& engine, EngineCore& core, std::string name);

    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy();
    void Activate();
    void Deactivate();
    /// Brings the children's active-in-hierarchy up to date after this node's changed.
    void UpdateChildren(bool active);
    void MarkTransformDirty();
    void UpdateWorld() const;
    std::unique_ptr<Node> Detach();

    EngineCore& core_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;

    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vector3 localPosition_;
    float localRotation_ = 0.0f;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};

    // World transform cache: x' = a*x + c*y + tx, y' = b*x + d*y + ty, z' = z0 + sz*z.
    struct World {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        float z = 0;
        float rotation = 0;
        Vector3 scale{1, 1, 1};
    };
    mutable World world_;
    mutable bool worldDirty_ = true;
    int moveWatchers_ = 0;
};

template <class T>
RefSlot MakeRefSlot(Ref<T>& ref) {
    RefSlot slot;
    slot.ref = &ref;
    slot.isNode = std::is_same_v<T, Node>;
    slot.type = std::type_index(typeid(T));
    slot.get = [](void* r) -> Object* { return static_cast<Ref<T>*>(r)->Get(); };
    slot.set = [](void* r, Object* o) -> bool {
        if (!o) {
            static_cast<Ref<T>*>(r)->Reset();
            return true;
        }
        T* t = dynamic_cast<T*>(o);
        if (!t) return false;
        *static_cast<Ref<T>*>(r) = Ref<T>(t);
        return true;
    };
    if constexpr (std::is_same_v<T, Node>) {
        slot.findOn = [](Node*) -> Component* { return nullptr; };
    } else {
        slot.findOn = [](Node* n) -> Component* { return n->GetComponent<T>(); };
    }
    return slot;
}

}  // namespace engine
