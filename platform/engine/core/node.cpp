/*
 * Keeps the scene tree: who owns a node, whether it is active, where it is in the world and how it
 * is found by name. A node sits in one owning list, its parent's children or its scene's roots,
 * and raw pointers lead back up. Local transform changes only mark cached world transforms stale
 * down the subtree; world reads refresh them through UpdateWorld, ancestors first. Activity
 * changes pass through UpdateActiveInHierarchy to Activate or Deactivate, then down to the
 * children. Component callbacks run inside those walks and may alter the tree, so state is checked
 * again after them.
 */
#include "platform/engine/core/node.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene.h"

namespace engine {

namespace {
// Gives 0 for a zero divisor, so an axis flattened by a zero scale yields 0 instead of infinity or
// NaN.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
}  // namespace

Node::Node(Engine& engine, EngineCore& core, std::string name) : Object(engine), core_(core), name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, mirroring construction; by now the engine has run
    // OnDisable/OnDestroy where they were due.
    children_.clear();
    // Cleared by hand because components_ is declared after children_, and implicit destruction
    // would take it first.
    components_.clear();
}

void Node::SetLayer(int layer) {
    if (layer < 0 || layer >= EngineCore::LAYER_COUNT) {
        core_.GetLog().Warning("Layer index out of range: " + std::to_string(layer), name_, GetInstanceID());
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    // Only this node is reported: children keep their own layers.
    if (moveWatchers_ > 0) core_.NodeMoved(*this);
}

// --- activation -------------------------------------------------------------------------

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive ancestor only the flag changes; the callbacks wait until that ancestor's
    // activation reaches this node.
    UpdateActiveInHierarchy();
}

void Node::UpdateActiveInHierarchy() {
    // Uses the parent's stored flag, so a parent must update its own before visiting its children.
    // A node without a scene is always inactive.
    bool shouldBe = activeSelf_ && scene_ != nullptr && (parent_ ? parent_->activeInHierarchy_ : true);
    if (shouldBe == activeInHierarchy_) return;
    if (shouldBe)
        Activate();
    else
        Deactivate();
}

void Node::Activate() {
    // Set before any callback, so that a component added from Awake or OnEnable is woken at once
    // by Attach.
    activeInHierarchy_ = true;
    core_.HierarchyChanged();
    EngineCore& engine = core_;
    // Index loops: a component's Awake or OnEnable may add components or children here.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // If a callback switches the node off, the remaining components are passed over and keep
        // awoken_ false, so a later activation still wakes them.
        if (c->destroyed_ || !activeInHierarchy_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        // Awake may have disabled or destroyed the component or switched the node, so everything
        // is tested again. running_ stops a second OnEnable if a nested activation already made
        // the call.
        if (c->enabled_ && !c->running_ && activeInHierarchy_ && !c->destroyed_) {
            // Set ahead of OnEnable, so a deactivation from within it finds the component running
            // and calls OnDisable.
            c->running_ = true;
            engine.OnComponentRunning(c);
            c->OnEnable();
        }
    }
    UpdateChildren(true);
}

void Node::Deactivate() {
    activeInHierarchy_ = false;
    core_.HierarchyChanged();
    EngineCore& engine = core_;
    engine.Tasks().StopAllOwnedBy(GetInstanceID());
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Pairs each OnDisable with an earlier start: components that were not running get no
        // call.
        if (!c->running_) continue;
        c->running_ = false;
        engine.OnComponentStopped(c);
        c->OnDisable();
    }
    UpdateChildren(false);
}

void Node::UpdateChildren(bool active) {
    // A child's callbacks may move children in or out of this node (one that makes itself
    // persistent leaves it): walk the children as they were, skipping any that left. One
    // that joined was brought up to date by joining.
    std::vector<Ref<Node>> children;
    children.reserve(children_.size());
    // Held as Ref, so a child destroyed by a sibling's callback reads as null instead of dangling.
    for (const auto& child : children_) children.emplace_back(child.get());
    for (const Ref<Node>& ref : children) {
        if (activeInHierarchy_ != active) break;  // a callback switched this node again
        Node* child = ref.Get();
        if (child && child->parent_ == this) child->UpdateActiveInHierarchy();
    }
}

// --- hierarchy --------------------------------------------------------------------------

int Node::SiblingIndex() const {
    // A node with neither parent nor scene searches its own children, does not find itself and
    // gets 0.
    const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list) return;
    int from = SiblingIndex();
    // The list holds at least this node, so the upper bound is never negative.
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto owned = std::move((*list)[from]);
    // The index counts in the final order: moving A to 2 in A B C D leaves B C D after the erase,
    // then gives B C A D.
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(owned));
    core_.HierarchyChanged();
}

bool Node::IsChildOf(const Node* other) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == other) return true;
    return false;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// Hands ownership to the caller, who must store it or the node dies. scene_ stays as it was, since
// SetParent compares it with the target scene.
std::unique_ptr<Node> Node::Detach() {
    auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    assert(list && "Detach of a node that has no owner");
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    assert(it != list->end());
    auto owned = std::move(*it);
    list->erase(it);
    parent_ = nullptr;
    core_.HierarchyChanged();
    return owned;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    // Such a node is in no owning list, so Detach would have nothing to take it from.
    if (!parent_ && !scene_) {
        core_.GetLog().Error("SetParent of a detached root; place it with Engine::Adopt", name_,
                                   GetInstanceID());
        return;
    }
    if (parent == parent_) return;
    // IsChildOf counts the node itself, so this also refuses making a node its own parent.
    if (parent && parent->IsChildOf(this)) {
        core_.GetLog().Error("SetParent would make a node its own ancestor", name_, GetInstanceID());
        return;
    }
    // Read while the old parent still applies; after the move these calls would build on the new
    // one.
    Vector3 worldPosition = Position();
    float worldRotation = Rotation();
    Vector3 worldScale = LossyScale();

    // Under a parent the node takes that parent's scene, even a null one. A child of a tree
    // without a scene that becomes a root goes to the active scene.
    Scene* targetScene = parent ? parent->scene_ : (scene_ ? scene_ : &core_.ActiveScene());
    auto owned = Detach();
    parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(owned));
    else
        targetScene->roots_.push_back(std::move(owned));
    core_.HierarchyChanged();

    // Everything below takes the new scene.
    if (scene_ != targetScene) {
        std::vector<Node*> stack{this};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            n->scene_ = targetScene;
            for (auto& c : n->children_) stack.push_back(c.get());
        }
    }

    if (keepWorld) {
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3{1, 1, 1};
        // Solves for the local values that reproduce the old world ones: with an unrotated parent
        // at x 10 and scale 2, world x 16 becomes local 3 and world scale 6 becomes 3.
        localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ = worldRotation - (parent ? parent->Rotation() : 0.0f);
        localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
    }
    // Needed even when the local values are unchanged, because the parent they apply to is
    // different.
    MarkTransformDirty();
    // Comes last, so callbacks see the final parent, scene and transform. A node active both
    // before and after gets none.
    UpdateActiveInHierarchy();
}

// --- transform --------------------------------------------------------------------------

void Node::SetLocalPosition(Vector3 position) {
    if (localPosition_ == position) return;
    localPosition_ = position;
    MarkTransformDirty();
}

void Node::SetLocalRotation(float degrees) {
    if (localRotation_ == degrees) return;
    localRotation_ = degrees;
    MarkTransformDirty();
}

void Node::SetLocalScale(Vector3 scale) {
    if (localScale_ == scale) return;
    localScale_ = scale;
    MarkTransformDirty();
}

void Node::MarkTransformDirty() {
    // Recursive: trees are shallow, and a move must not allocate. Subtrees already marked
    // still tell physics, since the mark only says the cache is stale.
    worldDirty_ = true;
    // The mark precedes the report, so a hook that reads this node's world transform gets the new
    // one.
    if (moveWatchers_ > 0) core_.NodeMoved(*this);
    for (auto& child : children_) child->MarkTransformDirty();
}

void Node::UpdateWorld() const {
    // Relies on a clean node having clean ancestors: marking covers the whole subtree, and
    // refreshing starts with the parent.
    if (!worldDirty_) return;
    float rad = localRotation_ * DEG2RAD;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Local matrix: translate * rotate * scale.
    World local;
    // (a, b) is the image of the local x axis and (c, d) that of y: 90 degrees with scale (2, 3)
    // gives (0, 2) and (-3, 0), up to rounding.
    local.a = cs * localScale_.x;
    local.b = sn * localScale_.x;
    local.c = -sn * localScale_.y;
    local.d = cs * localScale_.y;
    local.tx = localPosition_.x;
    local.ty = localPosition_.y;
    local.z = localPosition_.z;
    local.rotation = localRotation_;
    local.scale = localScale_;
    if (!parent_) {
        world_ = local;
    } else {
        parent_->UpdateWorld();
        const World& p = parent_->world_;
        world_.a = p.a * local.a + p.c * local.b;
        world_.b = p.b * local.a + p.d * local.b;
        world_.c = p.a * local.c + p.c * local.d;
        world_.d = p.b * local.c + p.d * local.d;
        // A parent at (10, 0) turned 90 degrees puts a child at local (2, 0) at world (10, 2).
        world_.tx = p.a * local.tx + p.c * local.ty + p.tx;
        world_.ty = p.b * local.tx + p.d * local.ty + p.ty;
        // Depth is scaled but not rotated: parent z 5 with z scale 2 and local z 1 gives 7.
        world_.z = p.z + p.scale.z * local.z;
        world_.rotation = p.rotation + local.rotation;
        world_.scale = {p.scale.x * local.scale.x, p.scale.y * local.scale.y, p.scale.z * local.scale.z};
    }
    worldDirty_ = false;
}

Vector3 Node::Position() const {
    UpdateWorld();
    return {world_.tx, world_.ty, world_.z};
}

void Node::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Node::Rotation() const {
    UpdateWorld();
    return world_.rotation;
}

// Angles are not wrapped: asking for 10 under a parent at 350 stores -340.
void Node::SetRotation(float degrees) { SetLocalRotation(degrees - (parent_ ? parent_->Rotation() : 0.0f)); }

Vector3 Node::LossyScale() const {
    UpdateWorld();
    return world_.scale;
}

Vector3 Node::TransformPoint(Vector3 p) const {
    UpdateWorld();
    return {world_.a * p.x + world_.c * p.y + world_.tx, world_.b * p.x + world_.d * p.y + world_.ty,
            world_.z + world_.scale.z * p.z};
}

Affine2 Node::WorldAffine() const {
    UpdateWorld();
    return {world_.a, world_.b, world_.c, world_.d, world_.tx, world_.ty};
}

Vector2 Node::TransformVector(Vector2 v) const {
    UpdateWorld();
    return {world_.a * v.x + world_.c * v.y, world_.b * v.x + world_.d * v.y};
}

Vector3 Node::InverseTransformPoint(Vector3 p) const {
    UpdateWorld();
    float det = world_.a * world_.d - world_.b * world_.c;
    float x = p.x - world_.tx, y = p.y - world_.ty;
    // A zero x or y scale here or above leaves no inverse, so x and y fall back to the local
    // origin.
    if (det == 0.0f) return {0.0f, 0.0f, SafeDivide(p.z - world_.z, world_.scale.z)};
    return {(world_.d * x - world_.c * y) / det, (-world_.b * x + world_.a * y) / det,
            SafeDivide(p.z - world_.z, world_.scale.z)};
}

// --- components -------------------------------------------------------------------------

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    // A refused component is destroyed on return, since the parameter owns it.
    if (!component || component->node_ != this) {
        core_.GetLog().Error("AddComponent of a component made for another node", name_, GetInstanceID());
        return nullptr;
    }
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    components_.push_back(std::move(component));
    // On an inactive node, Awake is left to the next Activate.
    if (!activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    // Awake may have switched the node off and on again, in which case Activate has already
    // started this component.
    if (c->enabled_ && activeInHierarchy_ && !c->destroyed_ && !c->running_) {
        c->running_ = true;
        core_.OnComponentRunning(c);
        c->OnEnable();
    }
}

// --- searches ---------------------------------------------------------------------------

Node* Node::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::FindPath(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        // "a/b" looks up a, then b below it. A missing step makes n null and ends the loop; a
        // trailing slash is ignored.
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        n = n->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

std::string Node::PathFrom(const Node* ancestor) const {
    std::vector<const Node*> chain;
    // Collected from the bottom up and joined in reverse. If ancestor is null or not above this
    // node, the path starts with the root's name; if it is this node, the path is empty.
    for (const Node* n = this; n && n != ancestor; n = n->parent_) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name_;
    }
    return path;
}

}  // namespace engine
