#include <gtest/gtest.h>

#include <algorithm>

#include "framework/systems/i_input_system.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "tests/case_name.h"
#include "tests/framework/pointer_fixture.h"

namespace {

using Core::Systems::IInputSystem;
using Core::Systems::TouchStatus;
using framework_testing::PointerRoom;
using framework_testing::RecordingListener;
using Journal = std::vector<std::string>;

class InputSystemTest : public ::testing::Test, public PointerRoom {};

// --- listeners ----------------------------------------------------------------------------

TEST_F(InputSystemTest, PointerDownGoesNearestFirstAndEndsWithTheScrollingView) {
    RecordingListener* front = AddListener("Front", {2, 1, 1});
    RecordingListener* back = AddListener("Back", {2, 1, 3});
    AddListener("Elsewhere", {6, 1, 0});
    Start();
    front->takeDown = false;
    Down(0, {2.2f, 1.1f});
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"down Front 0", "down Back 0"})) << "the refusing front passes it on";
    EXPECT_EQ(Input().GetPointerEventListener(0), back);

    Up(0, {2.2f, 1.1f});
    backend.RunFrame();
    back->takeDown = false;
    journal.clear();
    Down(1, {2.2f, 1.1f});
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"down Front 1", "down Back 1"}));
    EXPECT_EQ(Input().GetPointerEventListener(1), &View()) << "nobody took it: the view did";

    journal.clear();
    Down(2, {-5, 1});
    backend.RunFrame();
    EXPECT_TRUE(journal.empty()) << "empty space reaches no object";
    EXPECT_EQ(Input().GetPointerEventListener(2), &View());
}

TEST_F(InputSystemTest, DragGoesToTheHolderAndPassesOnWhenItLetsGo) {
    RecordingListener* cup = AddListener("Cup", {2, 1, 1});
    RecordingListener* tray = AddListener("Tray", {4, 1, 1});
    Start();
    Down(0, {2, 1});
    backend.RunFrame();
    Move(0, {4, 1});  // over the tray, but the cup holds the pointer
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"down Cup 0", "drag Cup 0"}));
    ASSERT_EQ(cup->dragPoints.size(), 1u);
    EXPECT_NEAR(cup->dragPoints[0].x, 4.0f, 1e-3f) << "the world point of the drag";
    const auto* record = Input().GetPointerEvent(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->status, TouchStatus::Dragged);
    EXPECT_NEAR(record->startWorldPos.x, 2.0f, 1e-3f);
    EXPECT_NEAR(record->currentWorldPos.x, 4.0f, 1e-3f);

    cup->takeDrag = false;
    tray->takeDrag = false;
    journal.clear();
    Move(0, {4.1f, 1});
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"drag Cup 0", "drag Tray 0"})) << "holder first, then what lies under";
    EXPECT_EQ(Input().GetPointerEventListener(0), &View()) << "the view took it and holds it now";

    journal.clear();
    Up(0, {4.1f, 1});
    backend.RunFrame();
    EXPECT_TRUE(journal.empty()) << "the view holds the pointer now and answers its up";
    EXPECT_EQ(Input().GetPointerEventListener(0), nullptr);
    EXPECT_EQ(Input().GetPointerEvent(0)->status, TouchStatus::Up);
}

TEST_F(InputSystemTest, PointerUpReachesTheHolderAndEmptiesTheSlot) {
    RecordingListener* cup = AddListener("Cup", {2, 1, 1});
    Start();
    Down(0, {2, 1});
    Move(0, {3, 1});
    backend.RunFrame();
    Up(0, {3, 1});
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"down Cup 0", "drag Cup 0", "up Cup 0"}));
    EXPECT_EQ(Input().GetPointerEventListener(0), nullptr);
    ASSERT_NE(Input().GetPointerEvent(0), nullptr) << "the record stays until the next down";
    EXPECT_EQ(Input().GetPointerEvent(0)->status, TouchStatus::Up);
    EXPECT_FALSE(cup->IsSelected());
}

// --- taps -----------------------------------------------------------------------------------

struct TapCase {
    const char* name;
    int framesHeld;
    std::vector<float> moves;  // horizontal pixels per drag event; the up comes at the last place
    float upMove;              // extra pixels moved by the pointer-up itself
    bool taps;
};

class TapTest : public InputSystemTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, QuickAndStillPointersTap) {
    const TapCase& c = GetParam();
    RecordingListener* button = AddListener("Button", {0, 0, 1}, {4, 4});
    button->useTap = true;
    Start();
    engine::Vector2 px{960, 540};
    DownPx(0, px);
    backend.RunFrame();
    for (float move : c.moves) {
        px.x += move;
        MovePx(0, px);
        backend.RunFrame();
    }
    int waited = static_cast<int>(c.moves.size());
    if (c.framesHeld > waited) backend.RunFrames(c.framesHeld - waited - 1);
    px.x += c.upMove;
    UpPx(0, px);
    backend.RunFrame();
    EXPECT_EQ(EventCount("Tapped "), c.taps ? 1u : 0u) << c.name;
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "tap Button 0"), c.taps ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TapTest,
    ::testing::Values(TapCase{"up in the next frame", 1, {}, 0, true},
                      TapCase{"14 frames at 60 per second", 14, {}, 0, true},
                      TapCase{"15 frames is a quarter second", 15, {}, 0, false},
                      TapCase{"3 pixels in one move", 2, {3}, 0, true},
                      TapCase{"4 pixels in one move", 2, {4}, 0, false},
                      TapCase{"2 and 2 pixels: squares add to 8", 3, {2, 2}, 0, true},
                      TapCase{"the up's own movement counts", 2, {2}, 3, false}),
    tests::CaseName());

TEST_F(InputSystemTest, TapIsOfferedWhereThePointerWentDown) {
    RecordingListener* cup = AddListener("Cup", {2, 1, 1});
    cup->useTap = true;
    Start();
    // Down just inside the cup's right edge, up two pixels further, outside it.
    engine::Vector2 inside = Screen({2.499f, 1});
    DownPx(3, inside);
    backend.RunFrame();
    UpPx(3, {inside.x + 2, inside.y});
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"down Cup 3", "up Cup 3", "tap Cup 3"})) << "let go first, then the tap";
    EXPECT_NEAR(cup->tapPoint.x, 2.499f, 1e-3f);
    ASSERT_EQ(EventCount("Tapped "), 1u);
    EXPECT_EQ(events.back().second, (std::vector<std::string>{"Name", "Cup", "Hierarchy", "Front Office.Cup"}));
}

TEST_F(InputSystemTest, TapNoObjectUsesIsUsedByTheViewAndLoggedOnce) {
    AddListener("Poster", {2, 1, 1});  // answers the tap but does not use it
    Start();
    Down(0, {2, 1});
    backend.RunFrame();
    Up(0, {2, 1});
    backend.RunFrame();
    EXPECT_EQ(journal.back(), "tap Poster 0");
    ASSERT_EQ(EventCount("Tapped "), 1u);
    EXPECT_EQ(events.back().second[1], "ScrollingObject");
}

// --- slots ---------------------------------------------------------------------------------

TEST_F(InputSystemTest, PointerIdsAreClampedIntoTenSlots) {
    EXPECT_EQ(IInputSystem::Slot(-1), 0) << "the mouse";
    EXPECT_EQ(IInputSystem::Slot(0), 0);
    EXPECT_EQ(IInputSystem::Slot(9), 9);
    EXPECT_EQ(IInputSystem::Slot(12), 9);

    RecordingListener* cup = AddListener("Cup", {2, 1, 1});
    Start();
    IInputSystem& input = Input();
    EXPECT_EQ(input.GetPointerEventData(9), nullptr) << "empty slot";
    EXPECT_EQ(input.GetPointerEventListener(9), nullptr);

    engine::PointerEventData nine;
    nine.pointerId = 9;
    nine.position = Screen({2, 1});
    EXPECT_EQ(input.OnPointerDown(nine), cup);
    ASSERT_NE(input.GetPointerEventData(9), nullptr);
    EXPECT_EQ(input.GetPointerEventData(12), nullptr) << "the slot's event is pointer 9's";

    engine::PointerEventData twelve;
    twelve.pointerId = 12;
    twelve.position = Screen({-5, 1});
    EXPECT_EQ(input.OnPointerDown(twelve), &View());
    EXPECT_EQ(input.GetPointerEventData(9), nullptr) << "pointer 12 replaced pointer 9's record";
    ASSERT_NE(input.GetPointerEventData(12), nullptr);
    EXPECT_EQ(input.GetPointerEventListener(9), &View()) << "both ids read the shared slot";
}

// --- auto-scroll and pause -------------------------------------------------------------------

TEST_F(InputSystemTest, AutoScrollPassesTheHandledEventsViewportOffset) {
    RecordingListener* cup = AddListener("Cup", {0, 0, 1}, {30, 4});
    cup->autoScrollOnDrag = true;
    Start();
    Input().AutoScroll();  // no event being handled: nothing
    EXPECT_EQ(View().AutoScrollPointerId(), Core::Enitites::IEntity::EMPTY);

    engine::PointerEventData data;
    data.pointerId = 4;
    data.position = {960, 540};
    ASSERT_EQ(Input().OnPointerDown(data), cup);
    struct Case {
        float viewportX;
        float targetStep;
    };
    for (Case c : {Case{0.95f, 0.15f}, Case{0.85f, 0.0f}, Case{0.05f, -0.15f}}) {
        float before = View().TargetPosition().x;
        data.position = {1920 * c.viewportX, 540};
        ASSERT_EQ(Input().OnDrag(data), cup);
        EXPECT_NEAR(View().TargetPosition().x - before, c.targetStep, 1e-4f) << "viewport x " << c.viewportX;
    }
    EXPECT_EQ(View().AutoScrollPointerId(), 4);
}

TEST_F(InputSystemTest, PauseLetsGoOfEveryHeldObjectInSlotOrder) {
    AddListener("A", {-3, 1, 1});
    AddListener("B", {3, 1, 1});
    Start();
    Down(3, {3, 1});
    Down(1, {-3, 1});
    Down(5, {-7, 1});  // empty space: the view holds pointer 5
    backend.RunSeconds(0.5f);  // held past a tap
    journal.clear();
    backend.Pause(true);
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"up A 1", "up B 3"}));
    for (int id : {1, 3, 5}) EXPECT_EQ(Input().GetPointerEventListener(id), nullptr) << id;
    EXPECT_EQ(View().PointerId(), Core::Enitites::IEntity::EMPTY) << "the view's drag ended too";

    journal.clear();
    backend.Pause(false);
    backend.RunFrame();
    EXPECT_TRUE(journal.empty()) << "resuming does nothing";
}

}  // namespace
