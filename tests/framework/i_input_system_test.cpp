/*
 * Sends pointer events through a room's input system and checks who receives them. A down is
 * offered to the listeners under the point, nearest first, and falls to the scrolling view when
 * nobody takes it; the taker then holds that pointer and is first to get its drags and its up.
 * Many tests queue events that a backend frame delivers, while others call the input system
 * directly to read the returned listener. Listeners write their calls to a shared journal as verb,
 * name and pointer id, so order is checked too, and tests clear it between steps.
 */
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

// Joins the test framework to the pointer room. Of its helpers, Down, Move and Up take world
// points, while the Px forms take screen pixels.
class InputSystemTest : public ::testing::Test, public PointerRoom {};

// --- listeners ----------------------------------------------------------------------------

TEST_F(InputSystemTest, PointerDownGoesNearestFirstAndEndsWithTheScrollingView) {
    // Both boxes lie under (2.2, 1.1), and z 1 is nearer than z 3, so Front is asked before Back.
    RecordingListener* front = AddListener("Front", {2, 1, 1});
    RecordingListener* back = AddListener("Back", {2, 1, 3});
    AddListener("Elsewhere", {6, 1, 0});
    Start();
    // A refusal is journalled as well: the journal shows who was asked, and
    // GetPointerEventListener shows who took the pointer.
    front->takeDown = false;
    Down(0, {2.2f, 1.1f});
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"down Front 0", "down Back 0"})) << "the refusing front passes it on";
    EXPECT_EQ(Input().GetPointerEventListener(0), back);

    // The first press is ended and its entries cleared, so the next journal holds pointer 1 alone.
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

TEST_F(InputSystemTest, ADownThroughTheRoomCameraTakesItsListenersFromTheHitsItCarries) {
    RecordingListener* far = AddListener("Far", {6, 1, 1});
    RecordingListener* off = AddListener("Off", {4, 1, 1});
    Start();
    off->TouchCollider()->GetNode()->SetLayer(0);  // no longer a touch layer
    // Hits that the point (empty space at x -5) does not have: only a carried list names them.
    engine::BoxCollider* hits[] = {off->TouchCollider(), far->TouchCollider()};
    engine::PointerEventData data;
    data.pointerId = 0;
    data.position = Screen({-5, 1});
    // Naming the room's own camera is what makes the input system use the carried hits: Far at x 6
    // is found although the point is at x -5.
    data.camera = room->Camera();
    data.worldPosition = {-5, 1};
    data.hits = engine::ColliderSpan(hits, 2);
    EXPECT_EQ(Input().OnPointerDown(data), far);
    EXPECT_EQ(journal, (Journal{"down Far 0"})) << "a hit off the touch layer is passed over";
    EXPECT_NEAR(Input().GetPointerRecord(0)->startWorldPos.x, -5.0f, 1e-4f);

    // Without the room's camera the hits may be another point's: the room asks its own.
    journal.clear();
    data.pointerId = 1;
    data.camera = nullptr;
    // The hits still name Far, so the view answering shows that the list was set aside for a query
    // at the empty point.
    EXPECT_EQ(Input().OnPointerDown(data), &View());
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputSystemTest, DragGoesToTheHolderAndPassesOnWhenItLetsGo) {
    RecordingListener* cup = AddListener("Cup", {2, 1, 1});
    RecordingListener* tray = AddListener("Tray", {4, 1, 1});
    Start();
    Down(0, {2, 1});
    backend.RunFrame();
    Move(0, {4, 1});  // over the tray, but the cup holds the pointer
    backend.RunFrame();
    // The tray is under the pointer but is not asked, because a drag that the holder takes stops
    // there.
    EXPECT_EQ(journal, (Journal{"down Cup 0", "drag Cup 0"}));
    ASSERT_EQ(cup->dragPoints.size(), 1u);
    EXPECT_NEAR(cup->dragPoints[0].x, 4.0f, 1e-3f) << "the world point of the drag";
    const auto* record = Input().GetPointerRecord(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->status, TouchStatus::Dragged);
    EXPECT_NEAR(record->startWorldPos.x, 2.0f, 1e-3f);
    EXPECT_NEAR(record->currentWorldPos.x, 4.0f, 1e-3f);

    // With both refusing, the next drag runs its full course: the holder, the object under the
    // pointer, then the view.
    cup->takeDrag = false;
    tray->takeDrag = false;
    journal.clear();
    Move(0, {4.1f, 1});
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"drag Cup 0", "drag Tray 0"})) << "holder first, then what lies under";
    // Taking a drag moves the hold as well, which is why the up below goes to the view and the cup
    // hears nothing of it.
    EXPECT_EQ(Input().GetPointerEventListener(0), &View()) << "the view took it and holds it now";

    journal.clear();
    Up(0, {4.1f, 1});
    backend.RunFrame();
    EXPECT_TRUE(journal.empty()) << "the view holds the pointer now and answers its up";
    EXPECT_EQ(Input().GetPointerEventListener(0), nullptr);
    EXPECT_EQ(Input().GetPointerRecord(0)->status, TouchStatus::Up);
}

TEST_F(InputSystemTest, PointerUpReachesTheHolderAndEmptiesTheSlot) {
    RecordingListener* cup = AddListener("Cup", {2, 1, 1});
    Start();
    // Down and move are queued together, and a single frame delivers both in order. Moving a whole
    // world unit is too far for a tap, so no tap entry follows the up.
    Down(0, {2, 1});
    Move(0, {3, 1});
    backend.RunFrame();
    Up(0, {3, 1});
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"down Cup 0", "drag Cup 0", "up Cup 0"}));
    EXPECT_EQ(Input().GetPointerEventListener(0), nullptr);
    ASSERT_NE(Input().GetPointerRecord(0), nullptr) << "the record stays until the next down";
    EXPECT_EQ(Input().GetPointerRecord(0)->status, TouchStatus::Up);
    EXPECT_FALSE(cup->IsSelected());
}

// --- taps -----------------------------------------------------------------------------------

struct TapCase {
    const char* name;
    // Frames from the one that delivers the down to the one that delivers the up. It must be
    // greater than the number of moves, since each move takes a frame of its own.
    int framesHeld;
    std::vector<float> moves;  // horizontal pixels per drag event; the up comes at the last place
    float upMove;              // extra pixels moved by the pointer-up itself
    bool taps;
};

class TapTest : public InputSystemTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, QuickAndStillPointersTap) {
    const TapCase& c = GetParam();
    // The box is large so that a missing tap comes from time or movement, not from the pointer
    // leaving the button.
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
    // The frame run after the down already counts as one. With framesHeld 15 and no moves, 14 more
    // run here, and the up is delivered 15 frames after the down.
    if (c.framesHeld > waited) backend.RunFrames(c.framesHeld - waited - 1);
    px.x += c.upMove;
    UpPx(0, px);
    backend.RunFrame();
    EXPECT_EQ(EventCount("Tapped "), c.taps ? 1u : 0u) << c.name;
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "tap Button 0"), c.taps ? 1 : 0) << c.name;
}

// Movement is the sum of each event's squared pixels: 3 gives 9 and taps, 4 gives 16 and does not.
// Moves of 2 and 2 give 8 and tap, though the pointer ends 4 pixels away. A move of 2 and then 3
// on the up give 13, which is too much. For time, 14/60 of a second is under a quarter second,
// while 15/60 reaches it and no longer taps.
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
    // Two pixels add just 4 to the movement sum, so this is still a tap. It is offered at the
    // place of the down, so the cup gets it although the up lies outside its box.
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
    // The event's strings alternate key and value, so index 1 is the value of Name: the view is
    // logged, not the poster that was asked first.
    EXPECT_EQ(events.back().second[1], "ScrollingObject");
}

// --- slots ---------------------------------------------------------------------------------

constexpr int MOUSE = -1;

TEST_F(InputSystemTest, TheMouseAndEveryFingerKeepTheirOwnHold) {
    // The mouse beside finger 0, and fingers past 9, which have no slot of their own.
    const int pointers[] = {MOUSE, 0, 9, 10, 11, 12};
    // Each pointer gets its own cup, two units apart from x -6 to 4, so a hold kept in another
    // pointer's slot would show up as the wrong cup.
    std::vector<RecordingListener*> cups;
    for (int i = 0; i < 6; ++i) cups.push_back(AddListener("Cup" + std::to_string(i), {-6.0f + 2.0f * i, 1, 1}));
    Start();
    for (int i = 0; i < 6; ++i) Down(pointers[i], {-6.0f + 2.0f * i, 1});
    backend.RunFrame();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Input().GetPointerEventListener(pointers[i]), cups[i]) << pointers[i];
        ASSERT_NE(Input().GetPointerEventData(pointers[i]), nullptr) << pointers[i];
        EXPECT_EQ(Input().GetPointerEventData(pointers[i])->pointerId, pointers[i]);
    }

    // Each pointer's drag and up reach its own holder, whoever else is down.
    journal.clear();
    // Going backwards makes the order of events differ from the order of presses, so the journal
    // must follow the events. The move of one unit also rules out taps, whose entries would break
    // the exact match.
    for (int i = 5; i >= 0; --i) {
        Move(pointers[i], {-6.0f + 2.0f * i, 2});
        Up(pointers[i], {-6.0f + 2.0f * i, 2});
    }
    backend.RunSeconds(0.5f);
    Journal expected;
    for (int i = 5; i >= 0; --i) {
        const std::string tail = " Cup" + std::to_string(i) + " " + std::to_string(pointers[i]);
        expected.push_back("drag" + tail);
        expected.push_back("up" + tail);
    }
    EXPECT_EQ(journal, expected);
    for (int id : pointers) EXPECT_EQ(Input().GetPointerEventListener(id), nullptr) << id;
}

TEST_F(InputSystemTest, APointerIsRefusedWhileEverySlotHoldsALivePress) {
    RecordingListener* cup = AddListener("Cup", {2, 1, 1});
    Start();
    Down(MOUSE, {2, 1});
    // The mouse and ten fingers fill all eleven slots, so the next new pointer finds none.
    for (int finger = 0; finger < 10; ++finger) Down(finger, {-7, 1});  // the view holds these
    backend.RunFrame();
    ASSERT_EQ(Input().GetPointerEventListener(MOUSE), cup);

    journal.clear();
    engine::PointerEventData extra;
    // Pointer 20 is sent by direct calls, so that the null returned for a refusal can be read.
    extra.pointerId = 20;
    extra.position = Screen({-7, 1});
    EXPECT_EQ(Input().OnPointerDown(extra), nullptr) << "no slot left";
    EXPECT_EQ(Input().OnDrag(extra), nullptr);
    EXPECT_EQ(Input().OnPointerUp(extra), nullptr);
    EXPECT_TRUE(journal.empty()) << "a refused pointer reaches nobody";
    EXPECT_EQ(Input().GetPointerRecord(20), nullptr);
    // The count is 1 after a down, a drag and an up: a refused pointer is reported once, not for
    // each event that follows.
    EXPECT_EQ(log.Count("Pointer 20 refused"), 1u);
    EXPECT_EQ(Input().GetPointerEventListener(MOUSE), cup) << "the mouse's hold is untouched";
    for (int finger = 0; finger < 10; ++finger) EXPECT_EQ(Input().GetPointerEventListener(finger), &View());

    // Once a finger lifts, the slot it leaves serves the next pointer; the lifted finger,
    // coming back, finds every slot live again and is the one refused.
    Up(3, {-7, 1});
    backend.RunFrame();
    EXPECT_EQ(Input().OnPointerDown(extra), &View());
    EXPECT_EQ(Input().GetPointerEventListener(20), &View());
    Down(3, {2, 1});
    backend.RunFrame();
    EXPECT_EQ(Input().GetPointerRecord(3), nullptr);
    // Finger 3 came down over the cup, so the missing entry shows that it was refused before any
    // listener was asked.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "down Cup 3"), 0);
    Up(MOUSE, {2, 1});
    backend.RunFrame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "up Cup -1"), 1);
}

TEST_F(InputSystemTest, ALiftedPointersRecordStaysUntilAnotherPointerNeedsItsSlot) {
    Start();
    Down(4, {-7, 1});
    backend.RunFrame();
    Up(4, {-7, 1});
    backend.RunFrame();
    ASSERT_NE(Input().GetPointerRecord(4), nullptr);
    EXPECT_EQ(Input().GetPointerRecord(4)->status, TouchStatus::Up);
    Down(MOUSE, {-6, 1});
    backend.RunFrame();
    EXPECT_NE(Input().GetPointerRecord(4), nullptr) << "the mouse has its own slot";
    Down(3, {-6, 1});
    backend.RunFrame();
    EXPECT_NE(Input().GetPointerRecord(4), nullptr) << "so has finger 3";
    // Pointers without a slot of their own take the empty ones before lifted records.
    for (int id = 10; id < 18; ++id) Down(id, {-5, 1});
    // Eleven slots less those of the mouse, finger 3 and the lifted finger 4 leave eight, which
    // ids 10 to 17 fill exactly.
    backend.RunFrame();
    EXPECT_NE(Input().GetPointerRecord(4), nullptr) << "eight slots were empty";
    // With no empty slot left, pointer 18 can get in just by replacing the record of a pointer
    // that has already lifted.
    Down(18, {-5, 1});
    backend.RunFrame();
    EXPECT_EQ(Input().GetPointerRecord(4), nullptr) << "the lifted record made way";
    EXPECT_EQ(Input().GetPointerEventListener(18), &View());
}

// --- auto-scroll and pause -------------------------------------------------------------------

TEST_F(InputSystemTest, AutoScrollPassesThePointersEventWhileItIsOffered) {
    // The box is 30 units wide, so the cup lies under the pointer at each of the screen positions
    // used below.
    RecordingListener* cup = AddListener("Cup", {0, 0, 1}, {30, 4});
    cup->autoScrollOnDrag = true;
    Start();
    Input().AutoScroll(4);  // no record of pointer 4: nothing
    EXPECT_EQ(View().AutoScrollPointerId(), Core::Enitites::IEntity::EMPTY);

    engine::PointerEventData data;
    data.pointerId = 4;
    data.position = {1920 * 0.95f, 540};
    ASSERT_EQ(Input().OnPointerDown(data), cup);
    // A request counts just while the pointer's event is being offered, so a listener has to make
    // it from inside its own handler, as the cup does on its drags.
    Input().AutoScroll(4);  // pointer 4's event has been handled: nothing
    EXPECT_EQ(View().AutoScrollPointerId(), Core::Enitites::IEntity::EMPTY);

    // viewportX is a fraction of the 1920 pixel width, so 0.95 is pixel 1824. Near the right edge
    // one drag moves the target by 0.15, near the left edge by -0.15, and at 0.85 it stays where
    // it is.
    struct Case {
        float viewportX;
        float targetStep;
    };
    for (Case c : {Case{0.95f, 0.15f}, Case{0.85f, 0.0f}, Case{0.05f, -0.15f}}) {
        // The target carries over from one case to the next, so each step is measured from its
        // value just before the drag.
        float before = View().TargetPosition().x;
        data.position = {1920 * c.viewportX, 540};
        ASSERT_EQ(Input().OnDrag(data), cup);
        EXPECT_NEAR(View().TargetPosition().x - before, c.targetStep, 1e-4f) << "viewport x " << c.viewportX;
    }
    // The view still names the pointer after the drag calls have returned, unlike the two requests
    // made outside an event.
    EXPECT_EQ(View().AutoScrollPointerId(), 4);
}

TEST_F(InputSystemTest, PauseLetsGoOfEveryHeldObjectInSlotOrder) {
    AddListener("A", {-3, 1, 1});
    AddListener("B", {3, 1, 1});
    Start();
    // Pointer 3 is pressed before pointer 1, so "up A 1" coming first below shows slot order and
    // not press order.
    Down(3, {3, 1});
    Down(1, {-3, 1});
    Down(5, {-7, 1});  // empty space: the view holds pointer 5
    // Half a second is past the quarter-second limit, so the ups caused by the pause bring no tap
    // entries into the journal.
    backend.RunSeconds(0.5f);  // held past a tap
    journal.clear();
    backend.Pause(true);
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"up A 1", "up B 3"}));
    for (int id : {1, 3, 5}) EXPECT_EQ(Input().GetPointerEventListener(id), nullptr) << id;
    // The view writes nothing to the journal, so the end of its hold on pointer 5 is read from the
    // view itself.
    EXPECT_EQ(View().PointerId(), Core::Enitites::IEntity::EMPTY) << "the view's drag ended too";

    journal.clear();
    backend.Pause(false);
    backend.RunFrame();
    EXPECT_TRUE(journal.empty()) << "resuming does nothing";
}

}  // namespace
