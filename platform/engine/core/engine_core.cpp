/*
 * Owns the scenes and through them the node trees, creates and destroys nodes and components, and
 * drives the components' frame calls. BeginFrame advances time and runs the fixed steps that are
 * due, RunStarts must reach a component before RunUpdates will call it, and EndFrame carries out
 * queued destruction. Components enter the lists through OnComponentRunning and leave through
 * OnComponentStopped. Leaving only nulls the entry, so a pass in progress keeps valid indices;
 * EndFrame closes the holes, and so must not run inside a pass.
 */
#include "platform/engine/core/engine_core.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/core/component.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene.h"

namespace engine {

namespace {
// More fixed steps than this in one frame are dropped, so a long stall cannot snowball.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
constexpr uint64_t DEFAULT_RANDOM_SEED = 0x5eed;
}  // namespace

// Makes the persistent scene and an empty active scene at once, so that CreateNode has a scene to
// put root nodes in before anything is loaded.
EngineCore::EngineCore(Engine& self) : self_(self), layerNames_(LAYER_COUNT) {
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
    layerNames_[8] = "Layer_8";
    layerNames_[9] = "Layer_9";

    log_ = std::make_unique<Log>();
    random_ = std::make_unique<Random>(DEFAULT_RANDOM_SEED);

    scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, "DontDestroyOnLoad", -1)));
    persistentScene_ = scenes_.back().get();
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, "Untitled", -1)));
    activeScene_ = scenes_.back().get();
}

// Done in the destructor's body, while the task list, log and component lists that the OnDisable
// and OnDestroy paths use are still alive.
EngineCore::~EngineCore() { DestroyAllScenes(); }

void EngineCore::DestroyAllScenes() {
    for (auto& scene : scenes_)
        while (!scene->roots_.empty()) DestroyNodeNow(scene->roots_.back().get());
    scenes_.clear();
    // From here ActiveScene has nothing to refer to: a scene must be created before the next root
    // node.
    activeScene_ = nullptr;
    persistentScene_ = nullptr;
}

// --- nodes and scenes -------------------------------------------------------------------

Node* EngineCore::CreateNode(std::string name, Node* parent) {
    auto owned = std::unique_ptr<Node>(new Node(self_, *this, std::move(name)));
    Node* node = owned.get();
    if (parent) {
        node->parent_ = parent;
        node->scene_ = parent->scene_;
        parent->children_.push_back(std::move(owned));
    } else {
        node->scene_ = &ActiveScene();
        node->scene_->roots_.push_back(std::move(owned));
    }
    HierarchyChanged();
    // Comes after linking, since whether the node is active in the hierarchy depends on its
    // parent.
    node->UpdateActiveInHierarchy();
    return node;
}

std::unique_ptr<Node> EngineCore::CreateDetachedNode(std::string name) {
    return std::unique_ptr<Node>(new Node(self_, *this, std::move(name)));
}

Node* EngineCore::Adopt(std::unique_ptr<Node> owned, Node* parent, bool keepWorld) {
    // On refusal the node is freed with `owned` when the call returns, so the caller must not keep
    // using it.
    if (!owned || owned->parent_ || owned->scene_) {
        log_->Error("Adopt needs a detached root node");
        return nullptr;
    }
    Node* node = owned.get();
    // A detached root has no parent, so its local position is also its world position.
    Vector3 worldPosition = node->LocalPosition();
    Scene* scene = parent ? parent->scene_ : &ActiveScene();
    node->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(owned));
    else
        scene->roots_.push_back(std::move(owned));
    // The whole subtree changes scene, because CreateNode copies a parent's scene to each new
    // child.
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->scene_ = scene;
        for (auto& c : n->children_) stack.push_back(c.get());
    }
    // Keeps the position only, not rotation or scale. Under an unrotated, unscaled parent at x 10,
    // a node at x 12 gets local x 2.
    if (keepWorld && parent) node->localPosition_ = parent->InverseTransformPoint(worldPosition);
    HierarchyChanged();
    // Precedes activation, whose component handlers may read the world transform.
    node->MarkTransformDirty();
    node->UpdateActiveInHierarchy();
    return node;
}

void EngineCore::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* node = dynamic_cast<Node*>(object))
        DestroyNodeNow(node);
    else if (auto* component = dynamic_cast<Component*>(object))
        DestroyComponentNow(component);
}

// The queue holds instance ids, not pointers, so an object already freed with its parent is no
// longer found and is skipped.
void EngineCore::FlushDestroyQueue() {
    // New requests made by OnDestroy handlers are taken in the same flush.
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (Object* object = Object::Find(destroyQueue_[i])) DestroyImmediate(object);
    destroyQueue_.clear();
}

void EngineCore::DestroyNodeNow(Node* node) {
    // Deactivating first lets running components stop before OnDestroy is called on them.
    if (node->activeInHierarchy_) node->Deactivate();
    // OnDestroy in pre-order, for components that woke up.
    std::vector<Node*> order{node};
    // The list grows while it is walked, which gives parents before children, level by level: root
    // A with children B and C, and D under B, yields A, B, C, D.
    for (size_t i = 0; i < order.size(); ++i)
        for (auto& c : order[i]->children_) order.push_back(c.get());
    for (Node* n : order) {
        tasks_.StopAllOwnedBy(n->GetInstanceID());
        for (auto& c : n->components_) {
            if (c->awoken_ && !c->destroyed_) {
                // Set before the handler, so that a destroy request made inside it cannot call
                // OnDestroy a second time.
                c->destroyed_ = true;
                c->OnDestroy();
            }
            // Components that never woke are marked too; SetEnabled and StartTask then start
            // nothing on them.
            c->destroyed_ = true;
        }
    }
    if (node->parent_ || node->scene_) {
        node->Detach().reset();
    } else {
        // A detached root belongs to whoever holds it; only its components are finished.
        log_->Warning("DestroyImmediate of a detached root: its holder frees it", node->name_,
                      node->GetInstanceID());
    }
}

void EngineCore::DestroyComponentNow(Component* component) {
    Node* node = component->node_;
    if (component->running_) {
        // Cleared before OnDisable, so a SetEnabled(false) inside the handler does not stop the
        // component twice. The engine's lists hold raw pointers, so it must leave them before the
        // erase below.
        component->running_ = false;
        OnComponentStopped(component);
        component->OnDisable();
    }
    if (component->awoken_ && !component->destroyed_) {
        component->destroyed_ = true;
        component->OnDestroy();
    }
    component->destroyed_ = true;
    auto& list = node->components_;
    auto it = std::find_if(list.begin(), list.end(), [component](auto& p) { return p.get() == component; });
    if (it != list.end()) list.erase(it);
}

Scene& EngineCore::ActiveScene() { return *activeScene_; }
Scene& EngineCore::PersistentScene() { return *persistentScene_; }

void EngineCore::DontDestroyOnLoad(Node* node) {
    if (!node || node->parent_ || !node->scene_) {
        log_->Warning("DontDestroyOnLoad takes root nodes only", node ? node->name_ : std::string{});
        return;
    }
    if (node->scene_ == persistentScene_) return;
    auto& from = node->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [node](auto& p) { return p.get() == node; });
    // Relies on a root always being in the roots of the scene it points to. Only ownership moves:
    // no component is stopped, started or told.
    auto owned = std::move(*it);
    from.erase(it);
    persistentScene_->roots_.push_back(std::move(owned));
    HierarchyChanged();
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->scene_ = persistentScene_;
        for (auto& c : n->children_) stack.push_back(c.get());
    }
}

Scene& EngineCore::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, std::move(name), buildIndex)));
    // The new scene takes over at once and the earlier ones stay loaded. References to them
    // survive the vector's growth, since it holds pointers.
    activeScene_ = scenes_.back().get();
    return *activeScene_;
}

void EngineCore::SetActiveScene(Scene& scene) { activeScene_ = &scene; }

void EngineCore::UnloadScene(Scene& scene) {
    while (!scene.roots_.empty()) DestroyNodeNow(scene.roots_.back().get());
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&scene](auto& p) { return p.get() == &scene; });
    // A scene not in the list has still lost its nodes by now.
    if (it == scenes_.end()) return;
    HierarchyChanged();
    bool wasActive = activeScene_ == &scene;
    bool wasPersistent = persistentScene_ == &scene;
    scenes_.erase(it);
    if (wasPersistent) persistentScene_ = nullptr;
    if (wasActive) activeScene_ = nullptr;
    if (!scenes_.empty() && !activeScene_) {
        // The newest scene that is not the persistent one takes over; failing that, a new one.
        for (auto r = scenes_.rbegin(); r != scenes_.rend(); ++r)
            if (r->get() != persistentScene_) {
                // With the persistent scene, Untitled and a level loaded in that order, unloading
                // the active level makes Untitled active.
                activeScene_ = r->get();
                break;
            }
        if (!activeScene_ && persistentScene_) CreateScene("Untitled", -1);
    }
}

// --- layers -----------------------------------------------------------------------------

int EngineCore::NameToLayer(std::string_view name) const {
    // Layers without a name hold an empty string, so an empty query would otherwise match the
    // first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (layerNames_[i] == name) return i;
    return -1;
}

const std::string& EngineCore::LayerToName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < LAYER_COUNT ? layerNames_[layer] : none;
}

uint32_t EngineCore::LayerMask(std::initializer_list<std::string_view> names) const {
    // Names that match no layer add no bit. With the constructor's names, Default and UI give 1 |
    // 32 = 33.
    uint32_t mask = 0;
    for (auto name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

// --- frame ------------------------------------------------------------------------------

void EngineCore::BeginFrame(float deltaTime) {
    time_.deltaTime = deltaTime;
    time_.time += deltaTime;
    time_.frameCount += 1;

    fixedAccumulator_ += deltaTime;
    int steps = 0;
    const double fixed = time_.fixedDeltaTime;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02, a
    // frame of 0.05 runs two steps and carries 0.01 over. A step of zero or less runs none, where
    // the loop would otherwise never end.
    while (fixed > 0.0 && fixedAccumulator_ + 1e-7 >= fixed) {
        fixedAccumulator_ -= fixed;
        // Time is taken off the accumulator even for steps that are not run: a stall of one second
        // at 0.02 owes 50 steps, runs 8 and forgets the rest.
        if (steps++ < MAX_FIXED_STEPS_PER_FRAME) RunUpdates(true);
    }
}

void EngineCore::ResumeTasks() { tasks_.ResumeAll(time_.frameCount, time_.time); }

void EngineCore::EndFrame() {
    // Comes before compaction, because destroying running components leaves further holes.
    FlushDestroyQueue();

    // Close the holes of components that stopped running this frame.
    running_.Compact(&Component::runSlot_);
    updating_.Compact(&Component::updateSlot_);
    fixedUpdating_.Compact(&Component::fixedSlot_);
    for (auto& set : sets_)
        if (set) set->Compact();
}

void EngineCore::ComponentList::Add(Component* c, int32_t Component::*slot) {
    c->*slot = static_cast<int32_t>(items.size());
    items.push_back(c);
}

void EngineCore::ComponentList::Remove(Component* c, int32_t Component::*slot) {
    int32_t at = c->*slot;
    // OnComponentStopped calls this for all three lists, including those the component never
    // joined; its slot is then -1 and nothing is touched.
    if (at >= 0 && static_cast<size_t>(at) < items.size() && items[at] == c) {
        items[at] = nullptr;
        ++holes;
    }
    c->*slot = -1;
}

void EngineCore::ComponentList::Compact(int32_t Component::*slot) {
    if (holes == 0) return;
    size_t kept = 0;
    for (Component* c : items)
        if (c) {
            // Order is kept and slots follow the move: in [A, null, C], C goes from slot 2 to 1.
            c->*slot = static_cast<int32_t>(kept);
            items[kept++] = c;
        }
    items.resize(kept);
    holes = 0;
}

void EngineCore::BroadcastPause(bool paused) {
    // Components that begin running during the broadcast are not told; those that stop leave a
    // null and are skipped.
    size_t count = running_.items.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = running_.items[i]) c->OnApplicationPause(paused);
}

void EngineCore::OnComponentRunning(Component* component) {
    running_.Add(component, &Component::runSlot_);
    // A class's update mask is fixed: it says which lists the component joins.
    const uint8_t mask = component->UpdateMask();
    if (mask & Component::WANTS_UPDATE) updating_.Add(component, &Component::updateSlot_);
    if (mask & Component::WANTS_FIXED_UPDATE) fixedUpdating_.Add(component, &Component::fixedSlot_);
    // Disabling and enabling before the start stage can queue a component twice; RunStarts skips
    // the second entry.
    if (!component->started_) pendingStart_.push_back(Ref<Component>(component));
    if (const RunningSetKey key = component->JoinsRunningSet(); key != NO_RUNNING_SET) {
        // Remembered so that ~Component can find the set, when the subclass's override can no
        // longer be called.
        component->setKey_ = key;
        SetOf(key).Join(component);
    }
}

void EngineCore::OnComponentStopped(Component* component) {
    running_.Remove(component, &Component::runSlot_);
    updating_.Remove(component, &Component::updateSlot_);
    fixedUpdating_.Remove(component, &Component::fixedSlot_);
    if (component->setKey_ != NO_RUNNING_SET) {
        SetOf(component->setKey_).Leave(component);
        component->setKey_ = NO_RUNNING_SET;
    }
}

void EngineCore::RunStarts() {
    // Index loop: a Start may enable further components, which start in this same stage.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        // One disabled before its start is dropped here and queued again when it next runs, since
        // started_ is still false.
        if (!c || c->started_ || !c->running_) continue;
        // Set before the call, so a Start that disables and enables its own component does not
        // queue it again.
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void EngineCore::RunUpdates(bool fixed) {
    const std::vector<Component*>& list = fixed ? fixedUpdating_.items : updating_.items;
    size_t count = list.size();  // components enabled during the pass wait for the next one
    for (size_t i = 0; i < count; ++i) {
        // Read afresh by index each time, since a handler may enable components and make the
        // vector reallocate.
        Component* c = list[i];
        // A component enabled after the start stage waits here, so Start always precedes its first
        // update.
        if (!c || !c->started_) continue;
        if (fixed)
            c->FixedUpdate();
        else
            c->Update();
    }
}

size_t EngineCore::RunningComponentCount() const { return running_.items.size() - running_.holes; }

RunningSetBase& EngineCore::SetOf(RunningSetKey key) {
    const auto index = static_cast<size_t>(key);
    // Keys are small consecutive numbers, so they index the vector directly. The sets are held by
    // pointer and stay in place when it grows.
    if (sets_.size() <= index) sets_.resize(index + 1);
    if (!sets_[index]) sets_[index] = std::make_unique<RunningSetBase>();
    return *sets_[index];
}

void EngineCore::SetNodeMovedHook(NodeMovedHook hook, void* context) {
    nodeMovedHook_ = hook;
    nodeMovedContext_ = context;
}

namespace detail {

int32_t NextSystemKey() {
    static int32_t next = 0;
    return next++;
}

RunningSetKey NextRunningSetKey() {
    static RunningSetKey next = 0;
    return next++;
}

}  // namespace detail

// --- running sets -----------------------------------------------------------------------

void RunningSetBase::Join(Component* component) {
    component->setSlot_ = static_cast<int32_t>(items_.size());
    items_.push_back(component);
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->OnJoin(*component);
}

void RunningSetBase::Leave(Component* component) {
    // Read before Forget resets it. Observers hear of a leave only when the component had a place,
    // and only once it is out.
    const int32_t at = component->setSlot_;
    Forget(component);
    if (at >= 0) for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->OnLeave(*component);
}

void RunningSetBase::Forget(Component* component) {
    const int32_t at = component->setSlot_;
    component->setSlot_ = -1;
    // The slot must still point at this component, so forgetting it twice neither clears another's
    // entry nor miscounts the holes.
    if (at < 0 || static_cast<size_t>(at) >= items_.size() || items_[at] != component) return;
    items_[at] = nullptr;
    ++holes_;
}

void RunningSetBase::Compact() {
    if (holes_ == 0) return;
    size_t kept = 0;
    for (Component* c : items_)
        if (c) {
            c->setSlot_ = static_cast<int32_t>(kept);
            items_[kept++] = c;
        }
    items_.resize(kept);
    holes_ = 0;
}

void RunningSetBase::AddObserver(RunningSetObserver* observer) {
    // Adding an observer again has no effect, so it is not notified twice for one join.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void RunningSetBase::RemoveObserver(RunningSetObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace engine
