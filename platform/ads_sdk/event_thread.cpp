/*
 * Runs a queue sorted by due time on one thread, with a single mutex guarding the queue and both
 * flags. Post wakes the loop, which checks the earliest job again after each wait, so a job due
 * sooner overtakes one being waited for.
 */
#include "platform/ads_sdk/event_thread.h"

namespace ads_sdk {

EventThread::EventThread() : thread([this] { Run(); }) {}

EventThread::~EventThread() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    thread.join();
}

void EventThread::Post(std::function<void()> job, double delaySeconds) {
    const Clock::time_point due =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        // upper_bound keeps jobs with equal due times in posting order.
        jobs.emplace_hint(jobs.upper_bound(due), due, std::move(job));
    }
    wake.notify_all();
}

void EventThread::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex);
    // `running` covers the job already taken out of the queue. Delayed jobs count as waiting too.
    idle.wait(lock, [this] { return stopping || (jobs.empty() && !running); });
}

void EventThread::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        if (jobs.empty()) {
            idle.notify_all();
            wake.wait(lock);
            continue;
        }
        auto first = jobs.begin();
        // A copy: the wait takes the time by reference, and the job may go while it waits.
        const Clock::time_point due = first->first;
        if (due > Clock::now()) {
            wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> job = std::move(first->second);
        jobs.erase(first);
        running = true;
        // Jobs run unlocked, so a job may itself call Post.
        lock.unlock();
        job();
        // Frees the job's captures while still unlocked and before WaitIdle can see the thread as
        // idle.
        job = nullptr;
        lock.lock();
        running = false;
    }
    idle.notify_all();
}

}  // namespace ads_sdk
