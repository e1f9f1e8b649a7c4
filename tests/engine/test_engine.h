/*
 * Supplies the small components that engine tests attach to nodes. One writes its lifecycle calls
 * into a journal owned by the test, so several components sharing it show their relative order,
 * while the per-frame calls only raise counters.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"

namespace engine::testing {

/// Records the lifecycle calls of one component into a shared journal, as "name:Call".
class JournalComponent : public Component {
public:
    JournalComponent(Node& node, std::vector<std::string>* journal, std::string label = {})
        : Component(node), journal_(journal), label_(label.empty() ? node.Name() : std::move(label)) {}

    int updates = 0;
    int fixedUpdates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* call) { journal_->push_back(label_ + ":" + call); }
    // Borrowed and used without a null check. It must outlive the component, since OnDestroy still
    // writes to it.
    std::vector<std::string>* journal_;
    std::string label_;
};

/// A bare component that tasks can be started on.
class TaskHost : public Component {
public:
    explicit TaskHost(Node& node) : Component(node) {}
};

}  // namespace engine::testing
