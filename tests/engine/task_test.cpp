/*
 * Runs coroutine tasks on a component and checks when their steps run and what ends them. Each
 * test starts a task through a TaskHost, steps the engine by hand, then compares the strings the
 * task pushed into a shared trace with the frames that have passed. StartTask runs the body up to
 * its first co_await, so one entry can exist before any frame. Later tests stop tasks by handle,
 * by switching nodes off and by destroying them, from outside and from within the task itself.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/task.h"
#include "tests/engine/test_engine.h"

namespace engine {
namespace {

using testing::TaskHost;

class TaskTest : public ::testing::Test {
protected:
    // Tasks hold a reference to this vector. It is declared before the engine, so it is destroyed
    // after it and outlives any task still suspended at teardown.
    std::vector<std::string> trace;
    Engine engine;
    Node* node = engine.CreateNode("Host");
    TaskHost* host = node->AddComponent<TaskHost>();

    void Frames(int n) {
        // Each step is a fixed 0.1 s, so frame counts convert directly to game time: three frames
        // are 0.3 s.
        for (int i = 0; i < n; ++i) engine.Step(0.1f);
    }
};

TEST_F(TaskTest, FirstStepRunsInsideStartAndLaterStepsOneFrameApart) {
    // The bodies capture nothing and take what they need as parameters. A coroutine copies its
    // parameters into its own frame, while captures would stay in the lambda object and could be
    // gone when the task resumes.
    auto body = [](std::vector<std::string>& t) -> Task {
        t.push_back("step 1");
        co_await NextFrame{};
        t.push_back("step 2");
        co_await NextFrame{};
        t.push_back("step 3");
    };
    TaskHandle handle = host->StartTask(body(trace));
    EXPECT_EQ((std::vector<std::string>{"step 1"}), trace);
    EXPECT_TRUE(handle.IsRunning());
    Frames(1);
    EXPECT_EQ(trace.size(), 2u);
    Frames(1);
    EXPECT_EQ(trace.size(), 3u);
    EXPECT_EQ(engine.Tasks().State(handle), TaskState::Done);
}

TEST_F(TaskTest, WaitSecondsCountsGameTime) {
    auto body = [](std::vector<std::string>& t) -> Task {
        co_await WaitSeconds{0.3f};
        t.push_back("woke");
    };
    host->StartTask(body(trace));
    Frames(2);
    EXPECT_TRUE(trace.empty());
    Frames(1);  // 0.3 s have passed at the third frame
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(TaskTest, WaitUntilAndWaitForAnotherTask) {
    bool flag = false;
    auto waiter = [](bool& f, std::vector<std::string>& t) -> Task {
        co_await WaitUntil{[&f] { return f; }};
        t.push_back("flag");
    };
    TaskHandle first = host->StartTask(waiter(flag, trace));
    auto follower = [](TaskHandle h, std::vector<std::string>& t) -> Task {
        co_await h;
        t.push_back("after");
    };
    host->StartTask(follower(first, trace));
    Frames(3);
    EXPECT_TRUE(trace.empty());
    flag = true;
    // The follower may resume in the same frame as the task it waits for or in the next one; the
    // check after two frames accepts both and fixes only the order.
    Frames(1);
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"flag", "after"}), trace);
}

TEST_F(TaskTest, StopByHandleEndsTheTaskAndRunsItsDestructors) {
    auto guard = std::make_shared<int>(1);
    std::weak_ptr<int> watch = guard;
    auto body = [](std::shared_ptr<int> held, std::vector<std::string>& t) -> Task {
        for (;;) {
            t.push_back("tick " + std::to_string(*held));
            co_await NextFrame{};
        }
    };
    // The pointer is moved into the task, leaving the coroutine as its only owner. The weak
    // pointer can therefore expire only once the coroutine's parameters are destroyed, not merely
    // when it stops being resumed.
    TaskHandle handle = host->StartTask(body(std::move(guard), trace));
    Frames(2);
    host->StopTask(handle);
    Frames(2);
    // One tick inside StartTask and one in each of the two frames before the stop make three; the
    // two frames after it add none.
    EXPECT_EQ(trace.size(), 3u);
    EXPECT_EQ(engine.Tasks().State(handle), TaskState::Cancelled);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TaskTest, DeactivatingOrDestroyingTheNodeStopsItsTasks) {
    auto body = [](std::vector<std::string>& t) -> Task {
        for (;;) {
            t.push_back("tick");
            co_await NextFrame{};
        }
    };
    Node* child = engine.CreateNode("Child", node);
    auto* childHost = child->AddComponent<TaskHost>();
    TaskHandle onChild = childHost->StartTask(body(trace));
    node->SetActive(false);  // the parent going off takes the child's tasks too
    EXPECT_FALSE(onChild.IsRunning());
    node->SetActive(true);
    Frames(2);
    // The single tick is the one from StartTask. Switching the parent on again does not revive a
    // stopped task.
    EXPECT_EQ(trace.size(), 1u);

    TaskHandle again = childHost->StartTask(body(trace));
    engine.Destroy(child);
    Frames(1);
    EXPECT_FALSE(again.IsRunning());
    EXPECT_EQ(engine.Tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, StartingOnAnInactiveNodeIsRefused) {
    MemoryLogSink log(engine.GetLog());
    node->SetActive(false);
    auto body = [](std::vector<std::string>& t) -> Task {
        t.push_back("ran");
        co_return;
    };
    TaskHandle handle = host->StartTask(body(trace));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(TaskTest, ATaskThatStopsItselfEndsAtItsNextSuspension) {
    TaskHandle self;
    auto body = [](TaskHost* h, TaskHandle& me, std::vector<std::string>& t) -> Task {
        // The first step runs before StartTask returns, when self is still empty. Waiting a frame
        // lets the assignment happen, and the reference parameter then sees the real handle.
        co_await NextFrame{};
        h->StopTask(me);
        t.push_back("after stop");
        co_await NextFrame{};
        t.push_back("never");
    };
    self = host->StartTask(body(host, self, trace));
    Frames(3);
    EXPECT_EQ((std::vector<std::string>{"after stop"}), trace);
    EXPECT_EQ(engine.Tasks().State(self), TaskState::Cancelled);
}

TEST_F(TaskTest, TaskThatDeactivatesItsOwnNodeMidStep) {
    auto body = [](Node* n, std::vector<std::string>& t) -> Task {
        co_await NextFrame{};
        n->SetActive(false);
        t.push_back("switched off");
        co_await NextFrame{};
        t.push_back("never");
    };
    host->StartTask(body(node, trace));
    Frames(3);
    EXPECT_EQ((std::vector<std::string>{"switched off"}), trace);
}

}  // namespace
}  // namespace engine
