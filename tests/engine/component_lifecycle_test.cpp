#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "tests/engine/test_engine.h"

namespace engine {
namespace {

using testing::JournalComponent;
using Journal = std::vector<std::string>;

TEST(ComponentLifecycle, AddedToActiveNodeWakesAtOnceAndStartsBeforeFirstUpdate) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    Node* node = engine.CreateNode("A");
    auto* c = node->AddComponent<JournalComponent>(&journal);
    EXPECT_EQ((Journal{"A:Awake", "A:OnEnable"}), journal);
    engine.Step(0.02f);
    EXPECT_EQ((Journal{"A:Awake", "A:OnEnable", "A:Start"}), journal);
    EXPECT_EQ(c->updates, 1);
    engine.Step(0.02f);
    EXPECT_EQ(c->updates, 2);
    EXPECT_EQ(journal.size(), 3u) << "Start runs once";
}

TEST(ComponentLifecycle, InactiveNodeDefersAwakeUntilFirstActivation) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    Node* node = engine.CreateNode("A");
    node->SetActive(false);
    auto* c = node->AddComponent<JournalComponent>(&journal);
    engine.Step(0.02f);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(c->updates, 0);
    node->SetActive(true);
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ((Journal{"A:Awake", "A:OnEnable", "A:OnDisable", "A:OnEnable"}), journal);
}

TEST(ComponentLifecycle, ActivationRunsInPreOrderAndDeactivationStopsUpdates) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    Node* room = engine.CreateNode("Room");
    room->SetActive(false);
    Node* a = engine.CreateNode("A", room);
    Node* a1 = engine.CreateNode("A1", a);
    Node* b = engine.CreateNode("B", room);
    for (Node* n : {b, a1, room, a}) n->AddComponent<JournalComponent>(&journal);
    room->SetActive(true);
    Journal awakes;
    for (auto& line : journal)
        if (line.find(":Awake") != std::string::npos) awakes.push_back(line);
    EXPECT_EQ((Journal{"Room:Awake", "A:Awake", "A1:Awake", "B:Awake"}), awakes);

    engine.Step(0.02f);
    auto* c = a1->GetComponent<JournalComponent>();
    EXPECT_EQ(c->updates, 1);
    room->SetActive(false);
    engine.Step(0.02f);
    EXPECT_EQ(c->updates, 1);
    EXPECT_EQ(engine.RunningComponentCount(), 0u);
}

TEST(ComponentLifecycle, DisablingAComponentStopsOnlyIt) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    Node* node = engine.CreateNode("A");
    auto* c = node->AddComponent<JournalComponent>(&journal);
    engine.Step(0.02f);
    c->SetEnabled(false);
    engine.Step(0.02f);
    EXPECT_EQ(c->updates, 1);
    c->SetEnabled(true);
    engine.Step(0.02f);
    EXPECT_EQ(c->updates, 2);
    EXPECT_EQ(journal.back(), "A:OnEnable");
}

TEST(ComponentLifecycle, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    Node* node = engine.CreateNode("A");
    auto* c = node->AddComponent<JournalComponent>(&journal);
    c->SetEnabled(false);
    engine.Step(0.02f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:Start"), 0);
    c->SetEnabled(true);
    engine.Step(0.02f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:Start"), 1);
    EXPECT_EQ(c->updates, 1);
}

TEST(ComponentLifecycle, DestroyRunsDisableThenDestroyAtEndOfFrame) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    Node* node = engine.CreateNode("A");
    Node* child = engine.CreateNode("B", node);
    node->AddComponent<JournalComponent>(&journal);
    child->AddComponent<JournalComponent>(&journal);
    engine.Step(0.02f);
    journal.clear();
    engine.Destroy(node);
    EXPECT_TRUE(journal.empty());
    engine.Step(0.02f);
    EXPECT_EQ((Journal{"A:OnDisable", "B:OnDisable", "A:OnDestroy", "B:OnDestroy"}), journal);
}

TEST(ComponentLifecycle, NeverAwokenComponentGetsNoDestroy) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    Node* node = engine.CreateNode("A");
    node->SetActive(false);
    node->AddComponent<JournalComponent>(&journal);
    engine.Destroy(node);
    engine.Step(0.02f);
    EXPECT_TRUE(journal.empty());
}

TEST(ComponentLifecycle, DestroyingOneComponentLeavesItsNode) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    Node* node = engine.CreateNode("A");
    auto* c = node->AddComponent<JournalComponent>(&journal);
    engine.Destroy(c);
    engine.Step(0.02f);
    EXPECT_EQ(node->GetComponent<JournalComponent>(), nullptr);
    EXPECT_EQ(journal.back(), "A:OnDestroy");
    EXPECT_EQ(engine.ActiveScene().RootCount(), 1u);
}

TEST(ComponentLifecycle, FixedStepsFollowGameTime) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    Node* node = engine.CreateNode("A");
    auto* c = node->AddComponent<JournalComponent>(&journal);
    engine.Step(0.02f);  // starts it; its first fixed step comes with the next frame
    int before = c->fixedUpdates;
    for (int i = 0; i < 10; ++i) engine.Step(0.05f);  // 0.5 s is 25 steps of 0.02 s
    EXPECT_EQ(c->fixedUpdates - before, 25);
    EXPECT_EQ(engine.Time().frameCount, 11);
    EXPECT_NEAR(engine.Time().time, 0.52, 1e-6);
    EXPECT_FLOAT_EQ(engine.Time().deltaTime, 0.05f);
}

TEST(ComponentLifecycle, PauseAndResumeReachEveryRunningComponent) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    engine.CreateNode("A")->AddComponent<JournalComponent>(&journal);
    Node* off = engine.CreateNode("Off");
    off->AddComponent<JournalComponent>(&journal);
    off->SetActive(false);
    engine.Step(0.02f);
    journal.clear();
    engine.QueuePause(true);
    engine.QueuePause(true);  // repeated: no second notice
    engine.Step(0.02f);
    EXPECT_TRUE(engine.IsPaused());
    engine.QueuePause(false);
    engine.Step(0.02f);
    EXPECT_EQ((Journal{"A:Pause", "A:Resume"}), journal);
}

TEST(ComponentLifecycle, BackKeyIsDownForOneFrame) {
    Engine engine;
    engine.QueueBackKey();
    EXPECT_FALSE(engine.BackKeyDown());
    engine.Step(0.02f);
    EXPECT_TRUE(engine.BackKeyDown());
    engine.Step(0.02f);
    EXPECT_FALSE(engine.BackKeyDown());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Writes its label into a shared list at each update; `onUpdate` may change other components.
class Ticker : public Component {
public:
    Ticker(Node& node, std::vector<std::string>* ticks, std::string label)
        : Component(node), ticks_(ticks), label_(std::move(label)) {}
    std::function<void()> onUpdate;

protected:
    void Update() override {
        ticks_->push_back(label_);
        if (onUpdate) onUpdate();
    }
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }

private:
    std::vector<std::string>* ticks_;
    std::string label_;
};

// A component that asks for no updates at all.
class Quiet : public Component {
public:
    explicit Quiet(Node& node) : Component(node) {}
    int updates = 0;

protected:
    void Update() override { ++updates; }
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

TEST(ComponentLifecycle, UpdatesRunInStartOrderAndChangesDuringThePassTakeEffectAsTheyShould) {
    Engine engine;
    std::vector<std::string> ticks;
    Node* node = engine.CreateNode("n");
    auto* a = node->AddComponent<Ticker>(&ticks, "a");
    auto* quiet = node->AddComponent<Quiet>();
    auto* b = node->AddComponent<Ticker>(&ticks, "b");
    node->AddComponent<Ticker>(&ticks, "c");
    engine.Step(0.016f);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a", "b", "c"}));

    // During a's update: b stops (skipped at once), a new d starts (waits for the next frame).
    a->onUpdate = [&] {
        b->SetEnabled(false);
        node->AddComponent<Ticker>(&ticks, "d");
        a->onUpdate = nullptr;
    };
    ticks.clear();
    engine.Step(0.016f);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a", "c"}));

    // b comes back behind the others, in the order components began running.
    b->SetEnabled(true);
    ticks.clear();
    engine.Step(0.016f);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a", "c", "d", "b"}));
    EXPECT_EQ(quiet->updates, 0);
    EXPECT_EQ(engine.RunningComponentCount(), 5u);
}

}  // namespace
}  // namespace engine
