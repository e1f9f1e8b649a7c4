/*
 * Exercises a draggable object through a whole hold: pick-up, drag, the slow follow of the
 * pointer, the lift under a resting finger, and the release. Tests add objects, call Start, which
 * runs the settling first frame and clears the journals, and then call the pointer handlers
 * directly with world points. The handlers mostly store state, so movement and timing show only
 * after frames are run, by default at a sixtieth of a second each. The finger tests at the end go
 * through the backend instead, so there the input system has to find the object itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/case_name.h"
#include "tests/framework/object_fixture.h"
#include "tests/framework/pointer_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using framework_testing::DragObject;
using framework_testing::ObjectRoom;
using framework_testing::ProbeEntity;

class PickUpTest : public ::testing::Test, public ObjectRoom {};

TEST_F(PickUpTest, OnePointerHoldsTheObjectAndOthersPassItOn) {
    auto* cup = AddObject("Cup", {1, 1, 2});
    Start();
    // A handler returns the object when it takes the pointer and nullptr when it declines. The
    // offset is object minus pointer, here (1, 1) - (1.25, 0.5) = (-0.25, 0.5), and is what keeps
    // the object from jumping to the finger.
    EXPECT_EQ(cup->OnPointerDown({1.25f, 0.5f}, 3), cup);
    EXPECT_TRUE(cup->IsSelected());
    EXPECT_EQ(cup->offset, (Vector2{-0.25f, 0.5f}));
    EXPECT_EQ(cup->touchPoint, (Vector2{1.25f, 0.5f}));
    EXPECT_EQ(cup->prevPos, (Vector2{1, 1}));
    EXPECT_EQ(cup->currPos, (Vector2{1, 1}));

    EXPECT_EQ(cup->OnPointerDown({1, 1}, 4), nullptr) << "held by pointer 3 already";
    EXPECT_EQ(cup->OnPointerDrag({5, 5}, 4), nullptr);
    EXPECT_EQ(cup->OnPointerUp({5, 5}, 4), nullptr);
    EXPECT_EQ(cup->draggingPointerId, 3);
    EXPECT_EQ(cup->touchPoint, (Vector2{1.25f, 0.5f})) << "another pointer's drag changes nothing";
    EXPECT_TRUE(journal.empty()) << "another pointer's lift releases nothing";

    // Only the pointer that picked the object up ends the hold. No frame has run, so the lift
    // point (9, 9) never becomes a movement, and the floor takes the object where it stands.
    EXPECT_EQ(cup->OnPointerUp({9, 9}, 3), cup);
    EXPECT_FALSE(cup->IsSelected());
    EXPECT_EQ(journal, (std::vector<std::string>{"floor"}));
    EXPECT_EQ(cup->Position().XY(), (Vector2{1, 1})) << "released where it is, not at the lift point";
}

TEST_F(PickUpTest, SelectionDetachesLiftsToDragDepthLogsAndPlaysThePickSound) {
    auto* shelf = Add<ProbeEntity>("Shelf", {5, 0, 3});
    auto* cup = AddObject("Cup", {1, 1, 2});
    Start();
    cup->SetParent(shelf);
    ASSERT_EQ(cup->GetNode()->Parent(), shelf->GetNode());
    // Parenting may have been recorded too, so the list is emptied to leave only what the pick-up
    // does to the shelf.
    shelf->children.clear();

    cup->OnPointerDown({1, 1}, 0);
    // The path still runs through Shelf, so the event is logged before the object is detached; the
    // other order would lose where it came from.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"Object_Selected: Name=Cup, Hierarchy=Front Office.Shelf.Cup"}));
    EXPECT_EQ(cup->GetNode()->Parent(), roomNode);
    EXPECT_EQ(cup->Parent(), nullptr);
    EXPECT_EQ(shelf->children, (std::vector<std::string>{"-Cup"}));
    // Only the depth changes, from 2 to -45, nearer to the camera than the props.
    EXPECT_EQ(cup->Position(), (Vector3{1, 1, -45}));
    EXPECT_EQ(cup->AudioSourceClip(), ObjectRoom::PICK);
    EXPECT_TRUE(cup->Source().IsPlaying());
}

TEST_F(PickUpTest, StaticObjectTakesThePointerAndLogsButNeverMoves) {
    auto* shelf = Add<ProbeEntity>("Shelf", {5, 0, 3});
    auto* sign = AddObject("Sign", {1, 1, 2});
    sign->isStatic = true;
    Start();
    sign->SetParent(shelf);
    // Taken after the parenting, so that only movement caused by the pointer could make a
    // difference.
    Vector3 before = sign->Position();

    EXPECT_EQ(sign->OnPointerDown({1, 1}, 0), sign);
    EXPECT_EQ(events.lines.size(), 1u);
    EXPECT_EQ(sign->OnPointerDrag({4, 3}, 0), sign);
    // Forty frames are two thirds of a second, ample time for a movable object to travel visibly
    // towards the dragged point.
    backend.RunFrames(40);
    EXPECT_EQ(sign->Position(), before);
    EXPECT_EQ(sign->GetNode()->Parent(), shelf->GetNode());
    EXPECT_EQ(sign->AudioSourceClip(), "") << "no pick sound";
    EXPECT_EQ(sign->OnPointerUp({4, 3}, 0), sign);
    EXPECT_FALSE(sign->IsSelected());
    EXPECT_TRUE(journal.empty()) << "its release is ignored";
}

TEST_F(PickUpTest, AMadeTouchColliderHasTheMainBoxNumbersInWorldUnits) {
    engine::Node* node = AddNode("Tall Cup", {1, 1, 2});
    node->SetLocalScale({2, 3, 1});
    auto* main = node->GetComponent<engine::BoxCollider>();
    main->SetSize({0.5f, 0.8f});
    main->SetOffset({0.1f, -0.2f});
    auto* cup = node->AddComponent<DragObject>();
    Start();
    engine::BoxCollider* touch = cup->TouchCollider();
    EXPECT_EQ(touch->Size(), (Vector2{0.5f, 0.8f}));
    EXPECT_EQ(touch->Offset(), (Vector2{0.1f, -0.2f}));
    // With a scale of (2, 3) the main box covers 1.0 by 2.4 world units, but the touch box stays
    // 0.5 by 0.8. Its centre is at x 1 + 0.1 = 1.1, so its left edge is at 0.85.
    engine::Rect bounds = touch->Bounds();
    EXPECT_NEAR(bounds.Size().x, 0.5f, 1e-5f) << "unscaled by the object's scale";
    EXPECT_NEAR(bounds.min.x, 1.1f - 0.25f, 1e-5f);
    EXPECT_EQ(cup->GetTouchableInstanceID(), touch->GetInstanceID());
}

class DragTest : public PickUpTest {};

TEST_F(DragTest, TheDragOnlyStoresThePointTheUpdateMoves) {
    auto* cup = AddObject("Cup", {0, 1, 2});
    Start();
    cup->OnPointerDown({0, 1}, 0);
    EXPECT_EQ(cup->OnPointerDrag({6, 1}, 0), cup);
    EXPECT_EQ(cup->Position().x, 0.0f);
    EXPECT_EQ(cup->touchPoint, (Vector2{6, 1}));
    backend.RunFrame();
    EXPECT_NEAR(cup->Position().x, 1.0f, 1e-5f) << "a sixth of the way at 60 frames per second";
    EXPECT_EQ(cup->Position().z, -45.0f);
}

TEST_F(DragTest, TheObjectTrailsTheFingerAndSettlesWithoutOvershootAtSixtyFps) {
    auto* cup = AddObject("Cup", {0, 1, 2});
    Start();
    // The finger is 0.5 to the right of the object, so the offset is -0.5 and a drag to 6.5 aims
    // the object at 6.
    cup->OnPointerDown({0.5f, 1}, 0);
    cup->OnPointerDrag({6.5f, 1}, 0);
    std::vector<float> xs;
    for (int i = 0; i < 120; ++i) {
        backend.RunFrame();
        xs.push_back(cup->Position().x);
    }
    // The demand is measured from the position at the start of the previous update, so the
    // first two frames both move by a sixth of the full distance.
    EXPECT_NEAR(xs[0], 1.0f, 1e-5f);
    EXPECT_NEAR(xs[1], 2.0f, 1e-5f);
    // The third frame measures from x = 1, where the second began, not from 2: (6 - 1) / 6 = 5/6.
    // This lag of one frame is also why a larger time step can overshoot.
    EXPECT_NEAR(xs[2], 2.0f + 5.0f / 6.0f, 1e-5f);
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_LE(xs[i - 1], xs[i] + 1e-6f) << "frame " << i;
    EXPECT_LE(xs.back(), 6.0f + 1e-4f);
    EXPECT_NEAR(xs.back(), 6.0f, 1e-3f) << "the offset from the finger is kept";
    EXPECT_EQ(cup->currPos, (Vector2{6, 1}));
}

TEST_F(DragTest, AtThirtyFpsTheFollowOvershootsByAFewHundredths) {
    // Replaces the fixture's step of a sixtieth before any frame has run.
    backend.SetStep(1.0f / 30.0f);
    auto* cup = AddObject("Cup", {0, 1, 2});
    Start();
    cup->OnPointerDown({0, 1}, 0);
    cup->OnPointerDrag({10, 1}, 0);
    float highest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        backend.RunFrame();
        highest = std::max(highest, cup->Position().x);
    }
    // Each frame now covers a third of the lagging distance: 0, 3.33, 6.67, 8.89, 10.0, then
    // 10.37, because the fifth move still uses the gap at 8.89. After that the swing dies out
    // around 10.
    EXPECT_GT(highest, 10.05f);
    EXPECT_LT(highest, 10.5f);
    EXPECT_NEAR(cup->Position().x, 10.0f, 1e-2f);
}

class ElevationTest : public PickUpTest {
protected:
    /// offset.y after each of `frames` frames.
    std::vector<float> Track(DragObject* object, int frames) {
        std::vector<float> ys;
        for (int i = 0; i < frames; ++i) {
            backend.RunFrame();
            ys.push_back(object->offset.y);
        }
        return ys;
    }
    // Counts the frames whose value differs from the one before, with `from` standing before the
    // first. The comparison is exact, so a step that leaves the value as it was is not counted.
    static int Changes(const std::vector<float>& ys, float from) {
        int changes = 0;
        for (float y : ys) {
            if (y != from) ++changes;
            from = y;
        }
        return changes;
    }
};

TEST_F(ElevationTest, ARestingFingerLiftsTheObjectOneUnitInElevenSteps) {
    auto* cup = AddObject("Cup", {0, 1, 2});
    Start();
    // The object is at y 1, so the offset starts at 0.25 and a full lift brings it to 1.25. Index
    // 20 below is frame 21, or 0.35 s, still inside the wait.
    cup->OnPointerDown({0, 0.75f}, 0);
    std::vector<float> ys = Track(cup, 80);
    EXPECT_FLOAT_EQ(ys[20], 0.25f) << "nothing before half a second";
    EXPECT_FLOAT_EQ(ys.back(), 1.25f);
    EXPECT_EQ(Changes(ys, 0.25f), 10) << "eleven steps, the first at progress 0";
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i], ys[i - 1]);
    backend.RunFrames(60);
    EXPECT_NEAR(cup->Position().y, 0.75f + 1.25f, 1e-3f) << "one unit higher above the finger than picked";
}

// What a finger does during the half-second wait, and whether the lift must still come.
struct CancelCase {
    const char* name;
    Vector2 wander;  // pointer moves here 0.2 s after the pick-up
    bool letGo;
    bool lifts;
};

class ElevationCancelTest : public ElevationTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ElevationCancelTest, LiftsOnlyForAFingerThatStaysAndHolds) {
    const CancelCase& c = GetParam();
    auto* cup = AddObject("Cup", {0, 1, 2});
    Start();
    cup->OnPointerDown({0, 1}, 0);
    // Twelve frames are 0.2 s, so the wander or let-go falls before the lift can begin.
    backend.RunFrames(12);
    cup->OnPointerDrag(c.wander, 0);
    if (c.letGo) cup->OnPointerUp(c.wander, 0);
    Track(cup, 60);
    EXPECT_FLOAT_EQ(cup->offset.y, c.lifts ? 1.0f : 0.0f) << c.name;
}

// The limit is a straight-line distance from the pick-up: (0.6, 0.7) is about 0.92 away and (0.8,
// 0.7) about 1.06, although neither goes a full unit along one axis.
INSTANTIATE_TEST_SUITE_P(Cases, ElevationCancelTest,
                         ::testing::Values(CancelCase{"still", {0, 1}, false, true},
                                           CancelCase{"wanders within a unit", {0.6f, 1.7f}, false, true},
                                           CancelCase{"moves over a unit", {0.8f, 1.7f}, false, false},
                                           CancelCase{"lets go", {0, 1}, true, false}),
                         tests::CaseName());

TEST_F(ElevationTest, APickUpSoonAfterALetGoLiftsOnceNotTwice) {
    auto* cup = AddObject("Cup", {0, 1, 2});
    Start();
    cup->OnPointerDown({0, 1}, 0);
    backend.RunFrames(12);
    cup->OnPointerUp({0, 1}, 0);
    // The first hold's lift would be due 30 frames after its pick-up, which is 12 frames into the
    // second hold. If it survived the let-go, both lifts would add up to an offset of 2.
    backend.RunFrames(6);
    cup->OnPointerDown({0, 1}, 0);
    Track(cup, 90);
    EXPECT_FLOAT_EQ(cup->offset.y, 1.0f);
}

TEST_F(ElevationTest, ALetGoDuringTheLiftLeavesTheNextHoldsOffsetAlone) {
    auto* cup = AddObject("Cup", {0, 1, 2});
    Start();
    cup->OnPointerDown({0, 1}, 0);
    // Frame 33 is 0.55 s, just past the wait, so the lift is caught part of the way.
    backend.RunFrames(33);
    ASSERT_GT(cup->offset.y, 0.0f) << "the lift has begun";
    ASSERT_LT(cup->offset.y, 1.0f);
    cup->OnPointerUp({0, 1}, 0);
    Vector2 position = cup->Position().XY();
    // Pressing two units below the object gives an offset of 2, wherever the unfinished lift left
    // it.
    cup->OnPointerDown(position - Vector2{0, 2}, 0);
    // Twenty frames are less than the half-second wait, so the new hold cannot lift by itself yet
    // and a change could only come from the old one.
    std::vector<float> ys = Track(cup, 20);
    for (float y : ys) EXPECT_FLOAT_EQ(y, 2.0f);
}

}  // namespace

namespace {

using framework_testing::PointerRoom;
using framework_testing::Taker;

class FingerTest : public ::testing::Test, public PointerRoom {};

TEST_F(FingerTest, AFingerCarriesACupIntoAHandThatTakesIt) {
    auto* cup = AddNode("Cup", {-4, 1, 2})->AddComponent<DragObject>(std::vector<int32_t>{Core::ID::CHARACTER_HAND});
    auto* hand = AddNode("Hand", {3, 1, 5})->AddComponent<Taker>(&journal, Core::ID::CHARACTER_HAND);
    Start();
    journal.clear();
    Down(0, {-4, 1});
    backend.RunFrame();
    ASSERT_TRUE(cup->IsSelected());
    // Twenty moves of 0.35 carry the finger 7 units, from -4 to the hand at 3. The third is
    // already over a unit away, so the resting lift is called off.
    for (int i = 1; i <= 20; ++i) {
        Move(0, {-4 + 0.35f * i, 1});
        backend.RunFrame();
    }
    // The cup trails the finger, so it needs these frames to arrive before the drop.
    backend.RunFrames(30);
    EXPECT_NEAR(cup->Position().x, 3.0f, 0.05f) << "it followed the finger";
    Up(0, {3, 1});
    backend.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"ask Hand"}));
    EXPECT_EQ(cup->Parent(), hand);
    EXPECT_EQ(EventCount("Interaction"), 1u);
}

TEST_F(FingerTest, DraggingAHeldCupToTheScreenEdgeScrollsTheView) {
    // Makes the room much wider than the view, so that the camera has somewhere to scroll.
    roomNode->GetComponent<engine::BoxCollider>()->SetSize({80, 10});
    auto* cup = AddNode("Cup", {2, 1, 2})->AddComponent<DragObject>();
    Start();
    float cameraX = room->CameraPosition().x;
    Down(0, {2, 1});
    backend.RunFrame();
    ASSERT_TRUE(cup->IsSelected());
    engine::Vector2 edge = Screen({2, 1});
    edge.x = 1910;  // at the right edge of a 1920-pixel screen
    // The point is sent again each frame while the finger stays at the edge, giving the scroll
    // several frames to build up.
    for (int i = 0; i < 10; ++i) {
        MovePx(0, edge);
        backend.RunFrame();
    }
    EXPECT_GT(room->CameraPosition().x, cameraX + 0.5f);
}

}  // namespace
