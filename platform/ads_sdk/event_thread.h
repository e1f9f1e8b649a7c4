#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace ads_sdk {

/// A thread of its own that runs posted jobs, each no earlier than its delay after it was
/// posted, jobs due at the same moment in posting order. The development SDK raises its
/// events here, as a real SDK raises them on its threads.
class EventThread {
public:
    EventThread();
    /// Drops the jobs not yet run and joins the thread.
    ~EventThread();

    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    /// Any thread may post.
    void Post(std::function<void()> job, double delaySeconds = 0.0);
    /// Blocks until no job is waiting or running (a test's way to let events arrive).
    void WaitIdle();

private:
    using Clock = std::chrono::steady_clock;
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // Due time, then posting order.
    std::multimap<Clock::time_point, std::function<void()>> jobs;
    bool running = false;
    bool stopping = false;
    std::thread thread;
};

}  // namespace ads_sdk
