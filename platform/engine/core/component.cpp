#include "platform/engine/core/component.h"

#include <typeindex>

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/type_registry.h"

namespace engine {

Component::Component(Node& node) : Object(node.GetEngine()), node_(&node), core_(&node.GetCore()) {}

Component::~Component() {
    // A running component freed without being stopped (its node freed outside the engine)
    // still leaves its set, silently: its class's own destructor has already let go of
    // whatever system held it, and observers must not see a half-destroyed object.
    if (setKey_ != NO_RUNNING_SET) core_->SetOf(setKey_).Forget(this);
}

const std::string& Component::TypeName() const { return TypeRegistry::Instance().NameOf(std::type_index(typeid(*this))); }

bool Component::IsActiveAndEnabled() const { return enabled_ && node_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (destroyed_ || !node_->ActiveInHierarchy()) return;
    EngineCore& engine = *core_;
    if (enabled && !running_) {
        running_ = true;
        engine.OnComponentRunning(this);
        OnEnable();
    } else if (!enabled && running_) {
        running_ = false;
        engine.OnComponentStopped(this);
        OnDisable();
    }
}

TaskHandle Component::StartTask(Task task) {
    EngineCore& engine = *core_;
    if (!node_->ActiveInHierarchy() || destroyed_) {
        engine.GetLog().Warning("Task not started: node is inactive", node_->Name(), node_->GetInstanceID());
        return {};
    }
    return engine.Tasks().Start(std::move(task), node_->GetInstanceID(), engine.Time().frameCount,
                                engine.Time().time);
}

void Component::StopTask(TaskHandle handle) { core_->Tasks().Stop(handle); }

void Component::Fields(FieldVisitor& /*visitor*/) {}

}  // namespace engine
