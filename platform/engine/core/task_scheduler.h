#pragma once

#include <coroutine>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/object.h"
#include "platform/engine/core/task.h"

namespace engine {

/// Runs frame tasks. Each task belongs to a node (or to none, for engine services);
/// the node's tasks are stopped when it is deactivated or destroyed.
class TaskScheduler {
public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    /// Takes the task, runs its first step at once and returns its handle.
    TaskHandle Start(Task task, InstanceId ownerNode, int frame, double time);
    /// Stops a running task; its coroutine frame is destroyed. Unknown handles are ignored.
    void Stop(const TaskHandle& handle);
    void StopAllOwnedBy(InstanceId ownerNode);

    TaskState State(const TaskHandle& handle) const;
    size_t RunningCount() const { return tasks_.size(); }

    /// Resumes every task whose wait is over; tasks started meanwhile wait for the next frame.
    void ResumeAll(int frame, double time);

private:
    struct Record {
        std::coroutine_handle<Task::promise_type> coroutine;
        InstanceId owner = 0;
        int suspendedFrame = 0;
        bool resuming = false;
        bool cancelled = false;
        std::shared_ptr<TaskState> state;
    };

    void Step(uint32_t id, int frame, double time);
    bool Ready(const Record& record, int frame, double time) const;
    void Finish(uint32_t id, TaskState end);

    std::unordered_map<uint32_t, Record> tasks_;
    std::vector<uint32_t> order_;  // start order; resumption follows it
    uint32_t nextId_ = 1;
};

}  // namespace engine
