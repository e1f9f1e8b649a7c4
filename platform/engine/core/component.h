#pragma once

#include <string>

#include "platform/engine/core/object.h"
#include "platform/engine/core/running_set.h"
#include "platform/engine/core/task.h"

namespace engine {

class EngineCore;
class Node;
class FieldVisitor;

/// Base of every behaviour attached to a node. The engine drives it through a small set
/// of lifecycle calls, in this order over its life:
///
///   Awake       once, when the component exists on a node active in the hierarchy
///               (at once when added to an active node, or when the node first activates)
///   OnEnable    each time it becomes enabled and active in the hierarchy
///   Start       once, in the frame's start stage before its first Update
///   FixedUpdate each fixed step, Update each frame, while enabled and active
///   OnDisable   each time it stops being enabled and active
///   OnDestroy   once, when it or its node is destroyed, if Awake ran
///
/// OnApplicationPause is sent to every active component when the app pauses or resumes.
class Component : public Object {
public:
    ~Component() override;

    Node* GetNode() const { return node_; }
    /// The engine core of its node.
    EngineCore& GetCore() const { return *core_; }

    /// The registered type name (the name scene documents use); empty when unregistered.
    const std::string& TypeName() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its node active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a frame task owned by this component's node. The task's first step runs
    /// before this call returns. Refused (empty handle, a log line) on an inactive node.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle handle);

    /// The authored fields, for loading, saving and cloning. Subclasses call the base.
    virtual void Fields(FieldVisitor& visitor);

protected:
    explicit Component(Node& node);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// Which of the per-frame calls this class overrides; lets the engine skip the others.
    /// Read once each time the component begins running: it must not change meanwhile.
    enum UpdateFlags : uint8_t { NO_UPDATES = 0, WANTS_UPDATE = 1, WANTS_FIXED_UPDATE = 2 };
    virtual uint8_t UpdateMask() const { return WANTS_UPDATE | WANTS_FIXED_UPDATE; }

    /// The running set this class joins while it runs (RunningSetKeyOf<TheClass>()), so
    /// that the systems and walks that want its kind find it without a search; none by
    /// default. Read each time the component begins running.
    virtual RunningSetKey JoinsRunningSet() const { return NO_RUNNING_SET; }

private:
    friend class Node;
    friend class EngineCore;
    friend class RunningSetBase;

    Node* node_;
    EngineCore* core_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;   // between OnEnable and OnDisable
    bool destroyed_ = false; // OnDestroy ran
    // Places in the engine's lists while running: every running component, those that
    // want the per-frame update, those that want the fixed step; -1 when not in one.
    int32_t runSlot_ = -1;
    int32_t updateSlot_ = -1;
    int32_t fixedSlot_ = -1;
    // Place in its running set, and which set; see RunningSetBase.
    int32_t setSlot_ = -1;
    RunningSetKey setKey_ = NO_RUNNING_SET;
};

}  // namespace engine
