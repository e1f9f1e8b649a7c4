#include "platform/engine/core/task_scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Game time is summed from float frame steps; allow for its rounding.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

TaskScheduler::~TaskScheduler() {
    for (auto& [id, record] : tasks_) {
        *record.state = TaskState::Cancelled;
        record.coroutine.destroy();
    }
}

TaskHandle TaskScheduler::Start(Task task, InstanceId ownerNode, int frame, double time) {
    auto coroutine = task.Release();
    if (!coroutine) return {};
    uint32_t id = nextId_++;
    auto state = std::make_shared<TaskState>(TaskState::Running);
    tasks_.emplace(id, Record{coroutine, ownerNode, frame, false, false, state});
    order_.push_back(id);
    Step(id, frame, time);
    return TaskHandle{id, std::move(state)};
}

void TaskScheduler::Step(uint32_t id, int frame, double time) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    it->second.resuming = true;
    auto coroutine = it->second.coroutine;
    coroutine.resume();
    // The step may have started or stopped other tasks, so look the record up again.
    it = tasks_.find(id);
    if (it == tasks_.end()) return;
    Record& record = it->second;
    record.resuming = false;
    if (record.cancelled) {
        Finish(id, TaskState::Cancelled);
        return;
    }
    if (coroutine.done()) {
        Finish(id, TaskState::Done);
        return;
    }
    record.suspendedFrame = frame;
    TaskWait& wait = coroutine.promise().wait;
    if (wait.kind == TaskWait::Kind::Seconds) wait.until += time;
}

bool TaskScheduler::Ready(const Record& record, int frame, double time) const {
    if (frame <= record.suspendedFrame) return false;
    const TaskWait& wait = record.coroutine.promise().wait;
    switch (wait.kind) {
        case TaskWait::Kind::NextFrame: return true;
        case TaskWait::Kind::Seconds: return time + TIME_EPSILON >= wait.until;
        case TaskWait::Kind::Until: return !wait.condition || wait.condition();
        case TaskWait::Kind::Task: return !wait.task.IsRunning();
    }
    return true;
}

void TaskScheduler::ResumeAll(int frame, double time) {
    // Index loop: steps may start tasks (appended, and not ready this frame) or stop some.
    for (size_t i = 0; i < order_.size(); ++i) {
        uint32_t id = order_[i];
        auto it = tasks_.find(id);
        if (it == tasks_.end() || it->second.resuming) continue;
        if (Ready(it->second, frame, time)) Step(id, frame, time);
    }
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](uint32_t id) { return !tasks_.count(id); }),
                 order_.end());
}

void TaskScheduler::Stop(const TaskHandle& handle) {
    auto it = tasks_.find(handle.id);
    if (it == tasks_.end()) return;
    if (it->second.resuming) {
        // A task cannot destroy its own running frame; it ends when it next suspends.
        it->second.cancelled = true;
        return;
    }
    Finish(handle.id, TaskState::Cancelled);
}

void TaskScheduler::StopAllOwnedBy(InstanceId ownerNode) {
    std::vector<uint32_t> owned;
    for (uint32_t id : order_) {
        auto it = tasks_.find(id);
        if (it != tasks_.end() && it->second.owner == ownerNode) owned.push_back(id);
    }
    for (uint32_t id : owned) Stop(TaskHandle{id, nullptr});
}

void TaskScheduler::Finish(uint32_t id, TaskState end) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    auto coroutine = it->second.coroutine;
    *it->second.state = end;
    tasks_.erase(it);
    // Destroying the frame runs the destructors of the task's locals, which may stop
    // further tasks; the record is already gone so that re-entry is harmless.
    coroutine.destroy();
}

TaskState TaskScheduler::State(const TaskHandle& handle) const {
    return handle.state ? *handle.state : TaskState::Done;
}

}  // namespace engine
