#include "platform/engine/core/component.h"

#include <typeindex>

#include "platform/engine/engine.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/type_registry.h"

namespace engine {

Component::Component(Node& node) : Object(node.GetEngine()), node_(&node) {}

Component::~Component() = default;

const std::string& Component::TypeName() const { return TypeRegistry::Instance().NameOf(std::type_index(typeid(*this))); }

bool Component::IsActiveAndEnabled() const { return enabled_ && node_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (destroyed_ || !node_->ActiveInHierarchy()) return;
    Engine& engine = GetEngine();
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
    Engine& engine = GetEngine();
    if (!node_->ActiveInHierarchy() || destroyed_) {
        engine.GetLog().Warning("Task not started: node is inactive", node_->Name(), node_->GetInstanceID());
        return {};
    }
    return engine.Tasks().Start(std::move(task), node_->GetInstanceID(), engine.Time().frameCount,
                                engine.Time().time);
}

void Component::StopTask(TaskHandle handle) { GetEngine().Tasks().Stop(handle); }

void Component::Fields(FieldVisitor& /*visitor*/) {}

}  // namespace engine
