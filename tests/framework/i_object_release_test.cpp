/*
 * Checks which entity receives an object when it is let go. The object lists the entities it
 * overlaps by depth, and while it is held and moved it also remembers one of them as its hover
 * target. A release asks the hover target first, then goes through the candidates, and falls back
 * to the floor. Takers write the questions they are asked to a shared journal, so the tests can
 * compare the exact order, while the event lines show what was reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/case_name.h"
#include "tests/framework/object_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using framework_testing::DragObject;
using framework_testing::ObjectRoom;
using framework_testing::Taker;

// Ids given to the takers. The list passed to AddObject is the object's filter: takers with other
// ids are not offered the object, only asked whether they obstruct.
constexpr int32_t HAND = 101;
constexpr int32_t SHELF = 7;
constexpr int32_t WALL = 5;

class CandidateTest : public ::testing::Test, public ObjectRoom {};

struct DepthCase {
    const char* name;
    std::vector<Vector3> takers;  // named A, B, C, ... in this order
    std::vector<std::string> expected;
};

class CandidateOrderTest : public CandidateTest, public ::testing::WithParamInterface<DepthCase> {};

// The object sits at (0, 1, 1.02); every taker overlaps it and differs in x, and so in
// distance to it.
TEST_P(CandidateOrderTest, NearEqualDepthsAreOrderedByDistanceOthersByDepth) {
    const DepthCase& c = GetParam();
    auto* cup = AddObject("Cup", {0, 1, 1.02f});
    char name = 'A';
    for (Vector3 p : c.takers) AddTaker(std::string(1, name++), p, SHELF, false);
    Start();
    std::vector<std::string> candidates = cup->Candidates();
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.back(), "ScrollingObject") << "the view covers the room, far behind";
    candidates.pop_back();
    EXPECT_EQ(candidates, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CandidateOrderTest,
    ::testing::Values(DepthCase{"one_run", {{0.6f, 1, 1.00f}, {0.2f, 1, 1.05f}}, {"B", "A"}},
                      DepthCase{"apart", {{0.6f, 1, 1.00f}, {0.2f, 1, 1.10f}}, {"A", "B"}},
                      DepthCase{"chained_run", {{0.6f, 1, 1.00f}, {0.4f, 1, 1.05f}, {0.2f, 1, 1.10f}}, {"C", "B", "A"}},
                      DepthCase{"two_runs",
                                {{0.6f, 1, 1.00f}, {0.2f, 1, 1.05f}, {0.6f, 1, 1.20f}, {0.2f, 1, 1.25f}},
                                {"B", "A", "D", "C"}},
                      DepthCase{"run_after_single", {{0.1f, 1, 0.80f}, {0.6f, 1, 1.00f}, {0.2f, 1, 1.05f}},
                                {"A", "C", "B"}}),
    tests::CaseName());

TEST_F(CandidateTest, OnlyMainCollidersOfThisRoomsEntitiesAreCandidates) {
    auto* cup = AddObject("Cup", {0, 1, 0});
    AddObject("Saucer", {0.3f, 1, 2});
    AddTaker("Shelf", {-0.3f, 1, 3}, SHELF);
    AddNode("Bare Box", {0, 1, 1});
    // An entity of another room overlaps in space but is not this room's.
    engine::Node* elsewhere = engine.CreateNode("Other Room");
    elsewhere->AddComponent<engine::BoxCollider>()->SetSize({40, 10});
    elsewhere->AddComponent<Core::Systems::InteractiveSystem>();
    engine::Node* stranger = engine.CreateNode("Stranger", elsewhere);
    stranger->SetLocalPosition({0, 1, 1.5f});
    stranger->AddComponent<engine::BoxCollider>();
    // Has the shelf's id and overlaps the cup, so belonging to another room is the reason left for
    // leaving it out.
    stranger->AddComponent<Taker>(&journal, SHELF);
    Start();
    EXPECT_EQ(cup->Candidates(), (std::vector<std::string>{"Saucer", "Shelf", "ScrollingObject"}))
        << "touch colliders, bare boxes and other rooms' entities yield nothing";
}

TEST_F(CandidateTest, OnlyTheFirstFiftyHitsAreConsidered) {
    auto* cup = AddObject("Cup", {0, 1, 50}, {SHELF});
    std::vector<Taker*> takers;
    // Steps of 0.1 are too wide to form runs, so the takers are listed in the order T0, T1, T2 and
    // so on.
    for (int i = 0; i < 60; ++i) takers.push_back(AddTaker("T" + std::to_string(i), {0, 1, 0.1f * i}, SHELF, false));
    Start();
    // The room's own box, at z 0 too, fills one of the fifty slots and yields no entity.
    EXPECT_EQ(cup->Candidates().size(), 49u);
    // The room's box and T0 to T48 make 50 hits, so the scrolling view behind them no longer fits
    // either.
    EXPECT_EQ(cup->Candidates().back(), "T48");

    takers[49]->accepts = true;
    cup->OnReleased();
    EXPECT_EQ(journal.back(), "floor") << "the 51st hit is beyond the buffer";
    journal.clear();
    takers[48]->accepts = true;
    cup->OnReleased();
    EXPECT_EQ(journal.back(), "ask T48");
}

class HoverTest : public CandidateTest {};

TEST_F(HoverTest, TheFirstFilteredInteractorThatClaimsIsTheHoverTarget) {
    auto* cup = AddObject("Cup", {0, 1, 0}, {HAND});
    AddTaker("Wall", {0, 1, 1}, WALL);
    AddTaker("Left Hand", {0, 1, 2}, HAND);
    AddTaker("Right Hand", {0, 1, 3}, HAND);
    Start();
    cup->claimHover = "Right Hand";
    // The pick-up itself already runs the first search.
    cup->OnPointerDown({0, 1}, 0);
    EXPECT_EQ(cup->hovered, (std::vector<std::string>{"Left Hand", "Right Hand"})) << "the wall is not in the filter";
    ASSERT_NE(cup->HoverInteractor(), nullptr);
    EXPECT_EQ(cup->HoverInteractor()->GetNode()->Name(), "Right Hand");

    cup->claimHover = "Left Hand";
    cup->hovered.clear();
    // Moving a held object searches again. Left Hand comes first by depth and is claimed, so Right
    // Hand is not offered.
    cup->Position({0, 1.1f, -45});
    EXPECT_EQ(cup->hovered, (std::vector<std::string>{"Left Hand"})) << "the search stops at the first claim";
    EXPECT_EQ(cup->HoverInteractor()->GetNode()->Name(), "Left Hand");
}

TEST_F(HoverTest, TheSearchRunsAtTheOldPlaceSoLeavingTakesOneMoreMove) {
    auto* cup = AddObject("Cup", {0, 1, 0}, {HAND});
    AddTaker("Hand", {0, 1, 2}, HAND);
    Start();
    cup->claimHover = "Hand";
    cup->OnPointerDown({0, 1}, 0);
    // This call searches at x 0, where the hand still overlaps, and then moves the cup to 8. The
    // next one searches at 8, finds nothing and clears the target.
    cup->Position({8, 1, -45});
    EXPECT_NE(cup->HoverInteractor(), nullptr) << "searched before the move";
    cup->Position({8.5f, 1, -45});
    EXPECT_EQ(cup->HoverInteractor(), nullptr);
}

TEST_F(HoverTest, AFreeOrStaticObjectDoesNotSearch) {
    auto* cup = AddObject("Cup", {0, 1, 0}, {HAND});
    auto* sign = AddObject("Sign", {0, 1, 0.5f}, {HAND});
    sign->isStatic = true;
    AddTaker("Hand", {0, 1, 2}, HAND);
    Start();
    // Both would claim the hand, so empty lists mean that no search ran: the cup was never picked
    // up, and the sign is static.
    cup->claimHover = sign->claimHover = "Hand";
    cup->Position({0, 1.1f, 0});
    sign->OnPointerDown({0, 1}, 0);
    sign->Position({0, 1.2f, 0.5f});
    EXPECT_TRUE(cup->hovered.empty());
    EXPECT_TRUE(sign->hovered.empty());
}

class ReleaseTest : public CandidateTest {
protected:
    std::vector<std::string> Interactions() const {
        std::vector<std::string> found;
        // Calling rfind with position 0 matches at the start of the line and nowhere else.
        for (const auto& line : events.lines)
            if (line.rfind("Interaction", 0) == 0) found.push_back(line);
        return found;
    }
};

TEST_F(ReleaseTest, TheHoverTargetIsAskedFirstAndReportedAsTheTaker) {
    auto* cup = AddObject("Cup", {0, 1, 0}, {HAND});
    AddTaker("Left Hand", {0, 1, 2}, HAND);
    AddTaker("Right Hand", {0, 1, 3}, HAND);
    Start();
    // Left Hand comes first by depth and would be asked first in an ordinary search, so the single
    // journal entry shows that the hover target takes precedence.
    cup->claimHover = "Right Hand";
    cup->OnPointerDown({0, 1}, 0);
    log.Clear();
    cup->OnPointerUp({0, 1}, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"ask Right Hand"}));
    EXPECT_EQ(Interactions(), (std::vector<std::string>{"Interaction: Interactee=Cup, Interactor=Right Hand"}));
    EXPECT_TRUE(log.Contains("Cup handled By Right Hand"));
    EXPECT_EQ(cup->AudioSourceClip(), ObjectRoom::RELEASED);
    EXPECT_EQ(cup->GetNode()->Parent()->Name(), "Right Hand");
    EXPECT_EQ(cup->HoverInteractor(), nullptr) << "forgotten after the release";
}

TEST_F(ReleaseTest, ARefusingHoverTargetIsAskedAgainAmongTheCandidates) {
    auto* cup = AddObject("Cup", {0, 1, 0}, {HAND});
    AddTaker("Left Hand", {0, 1, 2}, HAND, false);
    AddTaker("Bag", {0, 1, 2.5f}, SHELF);
    AddTaker("Right Hand", {0, 1, 3}, HAND);
    Start();
    cup->claimHover = "Left Hand";
    cup->OnPointerDown({0, 1}, 0);
    cup->OnPointerUp({0, 1}, 0);
    // The hover target refuses. The search by depth then starts from the front: Left Hand refuses
    // again and does not obstruct, Bag does not obstruct, and Right Hand takes the cup, which ends
    // the search.
    EXPECT_EQ(journal, (std::vector<std::string>{"ask Left Hand", "ask Left Hand", "obstruct? Left Hand",
                                                 "obstruct? Bag", "ask Right Hand"}))
        << "the bag is not in the filter and is only asked whether it obstructs";
    EXPECT_EQ(Interactions(), (std::vector<std::string>{"Interaction: Interactee=Cup, Interactor=Right Hand"}));
}

TEST_F(ReleaseTest, WithNoTakerTheMainFloorTakesItSilentlyAndUnreported) {
    auto* cup = AddObject("Cup", {0, 1, 0}, {HAND});
    AddTaker("Bag", {0, 1, 2}, SHELF);
    AddTaker("Hand", {0, 1, 3}, HAND, false);
    Start();
    cup->OnPointerDown({0, 1}, 0);
    cup->OnPointerUp({0, 1}, 0);
    // A taker in the filter is offered the object first and, once it has refused, is asked whether
    // it obstructs.
    EXPECT_EQ(journal, (std::vector<std::string>{"obstruct? Bag", "ask Hand", "obstruct? Hand", "floor"}));
    EXPECT_TRUE(Interactions().empty());
    EXPECT_EQ(cup->AudioSourceClip(), ObjectRoom::PICK) << "no released sound after the pick sound";
}

TEST_F(ReleaseTest, AnObstructingInteractorEndsTheSearchAndTheFloorTakesIt) {
    auto* cup = AddObject("Cup", {0, 1, 0}, {HAND});
    Taker* lid = AddTaker("Lid", {0, 1, 2}, SHELF);
    // The lid is not in the filter, yet it lies in front of the hand and can still block the way
    // to it.
    lid->obstructs = true;
    AddTaker("Hand", {0, 1, 3}, HAND);
    Start();
    log.Clear();
    cup->OnReleased();
    EXPECT_EQ(journal, (std::vector<std::string>{"obstruct? Lid", "floor"}));
    EXPECT_TRUE(log.Contains("Cup obstructed By Lid"));
    EXPECT_TRUE(Interactions().empty());
}

// The hover target comes from before the object's last step. Let go right after a step
// that took it off the target (the lift of a resting finger), or after the target left the
// room, the object does not go to it: it is released among what it overlaps now.
TEST_F(ReleaseTest, AHoverTargetTheObjectNoLongerOverlapsInItsRoomIsNotAsked) {
    struct Case {
        const char* name;
        bool stepAway;
        bool targetLeaves;
        DragObject* cup = nullptr;
        Taker* hand = nullptr;
    };
    Case cases[] = {{"the last step took it off", true, false}, {"the target left the room", false, true}};
    float x = 0.0f;
    // Both pairs are built before Start(), 10 units apart so that neither cup overlaps the other
    // pair.
    for (Case& c : cases) {
        c.cup = AddObject(std::string("Cup, ") + c.name, {x, 1, 0}, {HAND});
        c.hand = AddTaker(std::string("Hand, ") + c.name, {x, 1, 2}, HAND);
        x += 10.0f;
    }
    Start();
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float at = c.cup->Position().x;
        c.cup->claimHover = c.hand->GetNode()->Name();
        c.cup->OnPointerDown({at, 1}, 0);
        c.cup->Position({at, 1.05f, -45});
        ASSERT_EQ(c.cup->HoverInteractor(), c.hand);
        // The search runs before the move, so the hand remains the remembered target although the
        // cup is now 4 units away.
        if (c.stepAway) c.cup->Position({at + 4.0f, 1, -45});
        // Takes the hand out of the room while it still overlaps the cup in space.
        if (c.targetLeaves) c.hand->SetISystem(nullptr);
        journal.clear();
        c.cup->OnPointerUp({at, 1}, 0);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "ask " + c.hand->GetNode()->Name()), 0);
        EXPECT_NE(c.cup->GetNode()->Parent(), c.hand->GetNode());
        EXPECT_EQ(journal, (std::vector<std::string>{"floor"}));
    }
}

TEST_F(ReleaseTest, AStaticObjectIgnoresItsRelease) {
    auto* sign = AddObject("Sign", {0, 1, 0}, {HAND});
    sign->isStatic = true;
    AddTaker("Hand", {0, 1, 3}, HAND);
    Start();
    // A willing hand overlaps the sign, but neither it nor the floor is asked.
    sign->OnReleased();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ReleaseTest, EveryObjectSettlesOnceBeforeTheFirstFrame) {
    AddObject("Cup", {0, 1, 0}, {SHELF});
    AddObject("Plate", {5, 1, 0});
    AddTaker("Shelf", {0, 1, 3}, SHELF);
    // After Start() the tests above find no settling entries in the journal, so this one goes live
    // and runs the first frame itself.
    GoLive();
    backend.RunFrame();
    // One entry for each object: the cup's filter admits the shelf, which takes it, while the
    // plate overlaps no taker and goes to the floor.
    EXPECT_EQ(journal, (std::vector<std::string>{"ask Shelf", "floor"}));
}

}  // namespace
