#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/input/pointer_event.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task_scheduler.h"

namespace engine {

class AnimationLibrary;
class AudioSystem;
class Component;
class EventSystem;
class Log;
class Node;
class Physics2D;
class Preferences;
class Random;
class Resources;
class Scene;
class ScreenLoader;
class UiSystem;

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

/// The engine facade: owns the scenes and their nodes, drives the component lifecycle
/// and the frame, and holds the services the game reaches (time, tasks, physics, input,
/// log, preferences, resources, random numbers).
///
/// One frame (Step) runs, in order: fixed steps; pointer events, back key and pause;
/// Start of new components; Update; frame tasks; deferred destruction. Drawing follows,
/// outside the engine, from what the frame left.
class Engine {
public:
    static constexpr int LAYER_COUNT = 32;

    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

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
    void Destroy(Object* object);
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

    // --- frame ----------------------------------------------------------------------
    /// Runs one frame of `deltaTime` seconds.
    void Step(float deltaTime);
    const FrameTime& Time() const { return time_; }
    void SetFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }
    void SetRealtime(double seconds) { time_.realtimeSinceStartup = seconds; }

    // --- input ----------------------------------------------------------------------
    /// Queues input for the next frame's input stage.
    void QueuePointer(const PointerEvent& event);
    void QueueBackKey();
    void QueuePause(bool paused);
    /// True during the frame in whose input stage the back key was pressed.
    bool BackKeyDown() const { return backKeyDown_; }
    bool IsPaused() const { return paused_; }
    /// Screen size in pixels.
    Vector2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }

    // --- services -------------------------------------------------------------------
    TaskScheduler& Tasks() { return tasks_; }
    Log& GetLog() { return *log_; }
    Random& GetRandom() { return *random_; }
    Resources& GetResources() { return *resources_; }
    Preferences& Prefs() { return *preferences_; }
    Physics2D& Physics() { return *physics_; }
    EventSystem& Events() { return *events_; }
    ScreenLoader& Screens() { return *screens_; }
    UiSystem& Ui() { return *ui_; }
    AudioSystem& Audio() { return *audio_; }
    const AudioSystem& Audio() const { return *audio_; }
    AnimationLibrary& Animations() { return *animations_; }

    /// Number of components currently enabled and active (for tests of the lifecycle).
    size_t RunningComponentCount() const;

private:
    friend class Node;
    friend class Component;

    void OnComponentRunning(Component* component);
    void OnComponentStopped(Component* component);
    void QueueStart(Component* component);
    void RunStarts();
    void RunUpdates(bool fixed);
    void RunInput();
    void BroadcastPause(bool paused);
    void FlushDestroyQueue();
    void DestroyNodeNow(Node* node);
    void DestroyComponentNow(Component* component);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<std::string> layerNames_;

    FrameTime time_;
    double fixedAccumulator_ = 0.0;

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

    struct QueuedInput {
        enum class Kind : uint8_t { Pointer, Back, Pause } kind;
        PointerEvent pointer;
        bool paused = false;
    };
    std::vector<QueuedInput> inputQueue_;
    std::vector<QueuedInput> inputProcessing_;
    bool backKeyDown_ = false;
    bool paused_ = false;
    Vector2 screenSize_{1920.0f, 1080.0f};

    TaskScheduler tasks_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<ScreenLoader> screens_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<AnimationLibrary> animations_;
};

}  // namespace engine
