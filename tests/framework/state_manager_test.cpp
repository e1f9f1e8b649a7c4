/*
 * Checks how a StateManager finds or makes its state nodes, switches between them and asks its
 * owner to apply or capture one. The owner, a delegate component on the same node, supplies the
 * state names and the way to add a state component; the manager keeps one node per name under a
 * child called "States". Switching leads to CopyStateFrom on the owner and capturing to
 * CopyStateTo, so the tests read the owner's journal to see what was done. The other checks cover
 * the current state and its index, the log, the uid and loading from a scene document.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/register_library.h"
#include "framework/state_management/i_state.h"
#include "framework/state_management/state_manager.h"
#include "framework/state_management/state_manager_delegate.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/type_registry.h"

namespace {

using Core::StateManagement::AddState;
using Core::StateManagement::IState;
using Core::StateManagement::StateManager;
using Core::StateManagement::StateManagerDelegate;
using Core::StateManagement::StateType;
using engine::Node;
using engine::Vector3;

// Counts Init calls, which tells a state the manager made (1) from one that was already in the
// tree (0).
class CountingState : public IState {
public:
    explicit CountingState(Node& node) : IState(node) {}
    void Init() override { ++inits; }
    int inits = 0;
};

/// Owner that records every apply ("from:<state>") and capture ("to:<state>").
class RecordingOwner : public engine::Component, public StateManagerDelegate {
public:
    explicit RecordingOwner(Node& node) : engine::Component(node) {}

    std::vector<std::string> GetStates() override { return names; }
    // Hands over a function rather than a type: the manager gets its CountingState components on
    // new nodes through this pointer.
    StateType GetStateType() override { return &AddState<CountingState>; }
    void CopyStateFrom(IState& state) override { journal.push_back("from:" + state.GetNode()->Name()); }
    void CopyStateTo(IState& state) override { journal.push_back("to:" + state.GetNode()->Name()); }

    std::vector<std::string> names{"Default", "Sitting", "Sleeping"};
    std::vector<std::string> journal;
};

class StateManagerTest : public ::testing::Test {
protected:
    // The room stands at x 10 and the character at a local offset, so a mix-up of world and local
    // positions would show in the position checks. The owner is on the node before the manager is
    // added.
    void SetUp() override {
        Core::RegisterLibraryComponents();
        room = engine.CreateNode("Room");
        room->SetLocalPosition({10, 0, 0});
        character = engine.CreateNode("Sam", room);
        character->SetLocalPosition({2, 1, -3});
        owner = character->AddComponent<RecordingOwner>();
        manager = character->AddComponent<StateManager>();
    }

    Node* States() const { return character->FindChild("States"); }
    // Gives null both before "States" exists and for a name without a node, so a test can call it
    // at any stage.
    CountingState* StateAt(const char* name) const {
        Node* node = States() ? States()->FindChild(name) : nullptr;
        return node ? node->GetComponent<CountingState>() : nullptr;
    }

    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};
    Node* room = nullptr;
    Node* character = nullptr;
    RecordingOwner* owner = nullptr;
    StateManager* manager = nullptr;
};

TEST_F(StateManagerTest, MissingStatesAreCreatedInactiveWithOneInitialisedStatePerName) {
    // Adding the manager makes no nodes; the first call that needs the states does.
    EXPECT_EQ(States(), nullptr);
    EXPECT_TRUE(manager->Ready());
    EXPECT_EQ(manager->Target(), owner);

    Node* states = States();
    ASSERT_NE(states, nullptr);
    EXPECT_FALSE(states->ActiveSelf());
    EXPECT_EQ(states->LocalPosition(), Vector3(0, 0, 0));
    ASSERT_EQ(states->ChildCount(), 3u);
    ASSERT_EQ(manager->IStates.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        Node* node = states->Child(i);
        EXPECT_EQ(node->Name(), owner->names[i]);
        EXPECT_FALSE(node->ActiveSelf());
        EXPECT_EQ(node->LocalPosition(), character->LocalPosition()) << "the manager node's own local position";
        auto* state = node->GetComponent<CountingState>();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->inits, 1);
        EXPECT_EQ(manager->IStates[i].Get(), state);
    }
    EXPECT_TRUE(owner->journal.empty()) << "finding states applies none";
    // Index 0 together with a null state means that nothing has been applied yet. SetState and
    // ToggleStates treat this start differently, as later tests show.
    EXPECT_EQ(manager->currentState.Get(), nullptr);
    EXPECT_EQ(manager->currentStateIndex, 0);

    // Later lookups find the same nodes.
    EXPECT_EQ(manager->GetState(2), StateAt("Sleeping"));
    EXPECT_EQ(states->ChildCount(), 3u);
    EXPECT_EQ(StateAt("Sleeping")->inits, 1);
    EXPECT_EQ(character->ChildCount(), 1u);
}

// The character is turned by 30 degrees and scaled by 2, yet "States" must end up with world
// rotation 0 and world scale 1. Its local rotation and scale therefore have to cancel the
// parent's, while its local position stays zero.
TEST_F(StateManagerTest, CreatedNodesKeepTheWorldTransformOfAFreshNode) {
    character->SetLocalRotation(30);
    character->SetLocalScale({2, 2, 1});
    manager->Ready();
    Node* states = States();
    ASSERT_NE(states, nullptr);
    EXPECT_NEAR(states->Rotation(), 0.0f, 1e-5f);
    EXPECT_NEAR(states->LossyScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(states->LossyScale().y, 1.0f, 1e-5f);
    EXPECT_EQ(states->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(states->FindChild("Sitting")->LocalPosition(), Vector3(2, 1, -3));
}

// The nodes are authored in the order Sitting, Default, but IStates must follow the owner's name
// order. Matching is by name, so the position among the children does not matter.
TEST_F(StateManagerTest, AuthoredStateNodesAreFoundAndOnlyMissingOnesMade) {
    Node* states = engine.CreateNode("States", character);
    states->SetActive(false);
    auto* sitting = engine.CreateNode("Sitting", states)->AddComponent<CountingState>();
    auto* byDefault = engine.CreateNode("Default", states)->AddComponent<CountingState>();

    manager->Ready();
    EXPECT_EQ(character->ChildCount(), 1u);
    ASSERT_EQ(states->ChildCount(), 3u);
    EXPECT_EQ(manager->IStates[0].Get(), byDefault);
    EXPECT_EQ(manager->IStates[1].Get(), sitting);
    EXPECT_EQ(byDefault->inits, 0) << "Init runs only for states the manager makes";
    EXPECT_EQ(sitting->inits, 0);
    EXPECT_EQ(StateAt("Sleeping")->inits, 1);
}

TEST_F(StateManagerTest, SetStateAppliesOnlyAChange) {
    manager->SetState(0);  // nothing applied yet, so even index 0 applies
    EXPECT_EQ(owner->journal, (std::vector<std::string>{"from:Default"}));
    EXPECT_EQ(manager->currentState.Get(), StateAt("Default"));
    EXPECT_EQ(manager->currentStateIndex, 0);

    manager->SetState(0);
    EXPECT_EQ(owner->journal.size(), 1u) << "the current state is not applied again";

    manager->SetState(1);
    EXPECT_EQ(owner->journal, (std::vector<std::string>{"from:Default", "from:Sitting"}));
    EXPECT_EQ(manager->currentState.Get(), StateAt("Sitting"));
    EXPECT_EQ(manager->currentStateIndex, 1);
}

// 3 is one past the last index and -1 lies below the first. Each bad call logs one message, hence
// the count of 2, and leaves both the state and the set of nodes alone.
TEST_F(StateManagerTest, SetStateOfAnUnknownIndexChangesNothing) {
    manager->SetState(1);
    for (int32_t bad : {3, -1}) {
        manager->SetState(bad);
        EXPECT_EQ(manager->currentStateIndex, 1) << bad;
        EXPECT_EQ(manager->currentState.Get(), StateAt("Sitting")) << bad;
    }
    EXPECT_EQ(owner->journal.size(), 1u);
    EXPECT_EQ(States()->ChildCount(), 3u);
    EXPECT_EQ(log.Count("has no state"), 2u);
}

// One toggle: the index to start from, the cycle of indices to step through, and the index it must
// return and leave current.
struct ToggleCase {
    int32_t from;
    std::vector<int32_t> cycle;
    int32_t expected;
};

// The step goes to the element after the last match of the current index. From 0 in {0, 1, 0, 2}
// the last match is at position 2, so the result is 2; stopping at the first match would give 1.
TEST_F(StateManagerTest, ToggleStatesStepsThroughTheCycle) {
    const ToggleCase cases[] = {
        {0, {0, 1}, 1},
        {1, {0, 1}, 0},
        {2, {0, 1}, 0},           // absent from the cycle: its first element
        {0, {0, 1, 0, 2}, 2},     // the last occurrence decides
        {2, {2, 0, 2, 1}, 1},
        {1, {1}, 1},              // a cycle of one stays put
        {1, {2, 1}, 2},           // wraps after the last element
    };
    for (const auto& c : cases) {
        // All cases share one manager, so each sets its own start and then empties the journal,
        // leaving just what the toggle applies.
        manager->SetState(c.from);
        owner->journal.clear();
        EXPECT_EQ(manager->ToggleStates(c.cycle), c.expected) << "from " << c.from;
        EXPECT_EQ(manager->currentStateIndex, c.expected) << "from " << c.from;
        // Holds for the cycle of one: landing on the state that is already current must not apply
        // it again.
        if (c.expected == c.from)
            EXPECT_TRUE(owner->journal.empty()) << "from " << c.from;
        else
            EXPECT_EQ(owner->journal, (std::vector<std::string>{"from:" + owner->names[c.expected]})) << "from " << c.from;
    }
}

// With no state applied, the index is still 0, so the cycle {0, 1} steps on to 1. Default is
// skipped without being applied.
TEST_F(StateManagerTest, FirstToggleStartsFromIndexZero) {
    EXPECT_EQ(manager->ToggleStates({0, 1}), 1);
    EXPECT_EQ(owner->journal, (std::vector<std::string>{"from:Sitting"}));
}

TEST_F(StateManagerTest, ToggleStatesWithAnEmptyCycleKeepsTheCurrentState) {
    manager->SetState(2);
    owner->journal.clear();
    EXPECT_EQ(manager->ToggleStates({}), 2);
    EXPECT_EQ(manager->currentStateIndex, 2);
    EXPECT_TRUE(owner->journal.empty());
    EXPECT_TRUE(log.Contains("ToggleStates needs at least one state"));
}

// Capturing does not make the state current, and index 7, which has no name, adds nothing to the
// journal.
TEST_F(StateManagerTest, CopyStateCapturesIntoTheIndexedStateWithoutApplyingIt) {
    manager->CopyState(1);
    EXPECT_EQ(owner->journal, (std::vector<std::string>{"to:Sitting"}));
    EXPECT_EQ(manager->currentState.Get(), nullptr);
    manager->CopyState(7);
    EXPECT_EQ(owner->journal.size(), 1u);
}

// The first UID call stores the generated text in the uid field, so a later rename of the node
// does not change it. A uid set beforehand is returned as it is.
TEST_F(StateManagerTest, UidIsTheNodeNameAndInstanceIdFixedOnFirstUse) {
    const std::string expected = "Sam" + std::to_string(manager->GetInstanceID());
    EXPECT_EQ(manager->UID(), expected);
    character->SetName("Blue Monster");
    EXPECT_EQ(manager->UID(), expected);
    EXPECT_EQ(manager->uid, expected);

    StateManager* named = engine.CreateNode("Other")->AddComponent<StateManager>();
    named->uid = "authored";
    EXPECT_EQ(named->UID(), "authored");
}

// The existing node counts as found by its name, so the manager neither replaces it nor adds the
// component to it. GetState gives null, and SetState then applies nothing and leaves no current
// state.
TEST_F(StateManagerTest, StateNodeWithoutAStateComponentGivesNone) {
    Node* states = engine.CreateNode("States", character);
    states->SetActive(false);
    engine.CreateNode("Default", states);  // authored without its state component

    EXPECT_EQ(manager->GetState(0), nullptr);
    manager->SetState(0);
    EXPECT_TRUE(owner->journal.empty());
    EXPECT_EQ(manager->currentState.Get(), nullptr);
    EXPECT_TRUE(log.Contains("has no IState"));
    EXPECT_NE(manager->GetState(1), nullptr) << "the other states are unaffected";
}

// Ready returns true even here, so it does not tell whether an owner was found; Target does.
// Without an owner there are no names, so each call below must leave the node without children and
// the index at 0.
TEST(StateManagerWithoutOwner, ReportsAndMakesNothing) {
    engine::Engine engine;
    engine::MemoryLogSink log(engine.GetLog());
    Node* lonely = engine.CreateNode("Lonely");
    auto* manager = lonely->AddComponent<StateManager>();

    EXPECT_TRUE(manager->Ready());
    EXPECT_EQ(manager->Target(), nullptr);
    EXPECT_TRUE(manager->StateNames().empty());
    EXPECT_EQ(manager->GetState(0), nullptr);
    manager->SetState(0);
    manager->ToggleStates({0, 1});
    EXPECT_EQ(manager->currentStateIndex, 0);
    manager->CopyState(0);
    EXPECT_EQ(lonely->ChildCount(), 0u);
    EXPECT_EQ(manager->currentState.Get(), nullptr);
    EXPECT_GE(log.Count("no StateManagerDelegate"), 1u);
}

TEST_F(StateManagerTest, ManagerLoadsFromSceneDataByItsRegisteredName) {
    // RecordingOwner belongs to this test and is not among the library's components, so it needs a
    // registered name before the document can refer to it.
    engine::TypeRegistry::Instance().RegisterComponent<RecordingOwner>("RecordingStateOwner");
    engine::Documents documents(engine);
    engine::LoadResult result = documents.InstantiateText(
        R"({"name": "Bear", "components": [{"type": "RecordingStateOwner"},
            {"type": "StateManager", "fields": {"uid": "bear"}}]})",
        "bear.json");
    ASSERT_TRUE(result) << result.error->ToString();
    auto* loaded = result.node->GetComponent<StateManager>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->TypeName(), "StateManager");
    EXPECT_EQ(loaded->UID(), "bear");
    // Shows that the loaded manager found the owner loaded beside it: index 1 is Sitting in that
    // owner's names, and the apply lands in its journal.
    loaded->SetState(1);
    EXPECT_EQ(result.node->GetComponent<RecordingOwner>()->journal, (std::vector<std::string>{"from:Sitting"}));
}

}  // namespace
