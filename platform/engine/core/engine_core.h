#pragma once

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/running_set.h"
#include "platform/engine/core/task_scheduler.h"

namespace engine {

class Component;
class Engine;
class Log;
class Node;
class Object;
class Random;
class Scene;

/// Game time. The headless backend steps it by a fixed, settable amount.
struct FrameTime {
    /// Seconds the current frame advances time by.
    float deltaTime = 0.0f;
    /// Game time of this frame in seconds: every frame's step so far, this one included.
    double time = 0.0;
    /// Frames begun since start; the first frame is 1.
    int frameCount = 0;
    /// Length of one fixed step.
    float fixedDeltaTime = 0.02f;
    /// Wall-clock seconds since the engine was made, as the backend reports them.
    double realtimeSinceStartup = 0.0;
};

namespace detail {
int32_t NextSystemKey();
}  // namespace detail

/// What every part of the engine may reach: scenes and their nodes, the component
/// lifecycle, time, frame tasks, layers, the log and random numbers, the running sets, and
/// the systems of the parts above core, by type (System<Physics2D>()). The Engine (the
/// facade at the top of platform/engine) is one, owns the part systems and runs the frame;
/// parts see it only as this.
class EngineCore {
public:
    static constexpr int LAYER_COUNT = 32;

    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    // --- nodes and scenes -----------------------------------------------------------
    /// A new node under `parent`, or a root of the active scene when parent is null.
    /// It takes part in the lifecycle at once when it ends up active in the hierarchy.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    /// A node made outside every scene, for building a tree before it goes live (documents
    /// do this); nothing of it runs until Adopt places it.
    std::unique_ptr<Node> CreateDetachedNode(std::string name);
    /// Places a detached tree under `parent` (or as a root of the active scene) and
    /// activates what is active in it, in pre-order.
    Node* Adopt(std::unique_ptr<Node> node, Node* parent = nullptr, bool keepWorld = false);

    /// Destroys a node (with its subtree) or a component at the end of the frame.
    virtual void Destroy(Object* object) = 0;
    /// Destroys at once; for the engine's own teardown and for tests.
    void DestroyImmediate(Object* object);

    Scene& ActiveScene();
    /// The scene whose nodes survive screen loads.
    Scene& PersistentScene();
    /// Moves a root node into the persistent scene.
    void DontDestroyOnLoad(Node* node);
    /// Makes a new empty scene and makes it the active one; the old active scene stays.
    Scene& CreateScene(std::string name, int buildIndex);
    void SetActiveScene(Scene& scene);
    /// Destroys every node of a scene at once and forgets it.
    void UnloadScene(Scene& scene);
    size_t SceneCount() const { return scenes_.size(); }
    Scene& SceneAt(size_t index) { return *scenes_[index]; }

    // --- layers ---------------------------------------------------------------------
    /// Index of a named layer, or -1.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    /// Bit mask of the named layers; unknown names add nothing.
    uint32_t LayerMask(std::initializer_list<std::string_view> names) const;

    // --- time and screen ------------------------------------------------------------
    const FrameTime& Time() const { return time_; }
    void SetFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }
    void SetRealtime(double seconds) { time_.realtimeSinceStartup = seconds; }
    /// Screen size in pixels.
    Vector2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }

    // --- services -------------------------------------------------------------------
    TaskScheduler& Tasks() { return tasks_; }
    Log& GetLog() { return *log_; }
    Random& GetRandom() { return *random_; }

    /// The system of a part above core, as its owner put it (the Engine puts every one).
    template <class T>
    T& System() const {
        const auto key = static_cast<size_t>(SystemKey<T>());
        assert(key < systems_.size() && systems_[key]);
        return *static_cast<T*>(systems_[key]);
    }

    /// The running set of the components of class T (see RunningSetBase).
    template <class T>
    RunningSet<T> Running() {
        return RunningSet<T>(SetOf(RunningSetKeyOf<T>()));
    }

    /// Counts changes to the shape of the live tree: a node made, adopted or destroyed, moved
    /// under another parent or into another scene, put elsewhere among its siblings, activated
    /// or deactivated, a scene unloaded. What keeps something in scene order (the draw list's
    /// order of sprites) rebuilds it when the count has moved; transforms do not count.
    uint64_t HierarchyGeneration() const { return hierarchyGeneration_; }

    /// Set by the one system that keeps track of where nodes are (physics): called when a
    /// node that has move watchers (Node::AddMoveWatcher) changes its transform or layer.
    using NodeMovedHook = void (*)(void* context, Node& node);
    void SetNodeMovedHook(NodeMovedHook hook, void* context);

    /// Number of components currently enabled and active (for tests of the lifecycle).
    size_t RunningComponentCount() const;

protected:
    /// `self` is the Engine being made, which every object is made for.
    explicit EngineCore(Engine& self);
    virtual ~EngineCore();

    template <class T>
    void PutSystem(T* system) {
        const auto key = static_cast<size_t>(SystemKey<T>());
        if (systems_.size() <= key) systems_.resize(key + 1, nullptr);
        systems_[key] = system;
    }

    // The frame's stages, in the order the Engine runs them.
    /// Starts a frame of `deltaTime` and runs the fixed steps that are due.
    void BeginFrame(float deltaTime);
    void RunStarts();
    void RunUpdates(bool fixed);
    void ResumeTasks();
    /// Deferred destruction, then the lists and sets close their holes.
    void EndFrame();

    void QueueDestroy(InstanceId id) { destroyQueue_.push_back(id); }
    void BroadcastPause(bool paused);
    /// Destroys every node of every scene at once, the last roots first.
    void DestroyAllScenes();

private:
    friend class Node;
    friend class Component;

    template <class T>
    static int32_t SystemKey() {
        static const int32_t key = detail::NextSystemKey();
        return key;
    }
    RunningSetBase& SetOf(RunningSetKey key);
    void NodeMoved(Node& node) {
        if (nodeMovedHook_) nodeMovedHook_(nodeMovedContext_, node);
    }
    void HierarchyChanged() { ++hierarchyGeneration_; }

    void OnComponentRunning(Component* component);
    void OnComponentStopped(Component* component);
    void DestroyNodeNow(Node* node);
    void DestroyComponentNow(Component* component);
    void FlushDestroyQueue();

    Engine& self_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<std::string> layerNames_;

    FrameTime time_;
    double fixedAccumulator_ = 0.0;
    Vector2 screenSize_{1920.0f, 1080.0f};

    /// Components in the order they began running. A component that stops leaves a hole
    /// (null), closed at the end of the frame keeping the order, so that stopping is
    /// constant time and a pass over the list may run while components stop.
    struct ComponentList {
        std::vector<Component*> items;
        size_t holes = 0;

        void Add(Component* c, int32_t Component::*slot);
        void Remove(Component* c, int32_t Component::*slot);
        void Compact(int32_t Component::*slot);
    };
    // Every running component (pause, counts), and those whose class asks for the per-frame
    // update or the fixed step: most never do, and a frame walks only the ones that do.
    ComponentList running_;
    ComponentList updating_;
    ComponentList fixedUpdating_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<InstanceId> destroyQueue_;
    // Indexed by RunningSetKey; made on first use. Pointers stay put as the table grows.
    std::vector<std::unique_ptr<RunningSetBase>> sets_;
    std::vector<void*> systems_;
    NodeMovedHook nodeMovedHook_ = nullptr;
    void* nodeMovedContext_ = nullptr;
    uint64_t hierarchyGeneration_ = 0;

    TaskScheduler tasks_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Random> random_;
};

}  // namespace engine
