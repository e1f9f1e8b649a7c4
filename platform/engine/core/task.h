#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

enum class TaskState : uint8_t { Running, Done, Cancelled };

/// Identifies a started frame task and sees how it ended. Empty means none.
struct TaskHandle {
    uint32_t id = 0;
    /// Shared with the scheduler, which writes the end state; lives as long as a handle does.
    std::shared_ptr<TaskState> state;

    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle& o) const { return id == o.id; }
    bool IsRunning() const { return state && *state == TaskState::Running; }
};

/// Suspends until the next frame's task stage.
struct NextFrame {};
/// Suspends until at least this many seconds of game time have passed.
struct WaitSeconds {
    float seconds = 0.0f;
};
/// Suspends until the condition holds; checked once a frame from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
};
/// Suspends until another task has ended (done or cancelled).
struct WaitTask {
    TaskHandle task;
};

/// What a suspended task waits for; the scheduler tests it once a frame.
struct TaskWait {
    enum class Kind : uint8_t { NextFrame, Seconds, Until, Task };
    Kind kind = Kind::NextFrame;
    double until = 0.0;
    std::function<bool()> condition;
    TaskHandle task;
};

/// A frame task: a C++20 coroutine resumed by the engine once a frame while it waits.
/// Write one as a function returning Task that uses co_await on NextFrame, WaitSeconds,
/// WaitUntil, WaitTask or a TaskHandle, and start it with Component::StartTask.
class Task {
public:
    struct promise_type {
        TaskWait wait;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(NextFrame) {
            wait = TaskWait{};
            return {};
        }
        // The scheduler turns the relative wait into an absolute time when the task suspends.
        Suspend await_transform(WaitSeconds w) {
            wait = TaskWait{TaskWait::Kind::Seconds, w.seconds, {}, {}};
            return {};
        }
        Suspend await_transform(WaitUntil w) {
            wait = TaskWait{TaskWait::Kind::Until, 0.0, std::move(w.condition), {}};
            return {};
        }
        Suspend await_transform(WaitTask w) {
            wait = TaskWait{TaskWait::Kind::Task, 0.0, {}, w.task};
            return {};
        }
        Suspend await_transform(TaskHandle h) { return await_transform(WaitTask{h}); }
    };

    Task() = default;
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Task() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }

    /// Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
