/*
 * Checks which listener gets a pointer that goes down on or beside boxes, and in what order the
 * boxes are offered it. Each table row builds a room of 1 x 1 boxes, starts it, presses once at
 * FINGER, then compares the journal of downs and the input system's listener for that pointer.
 * When no box takes the down, the scrolling view holds the pointer. A separate test follows one
 * press through its release to the tap. Boxes are added and configured before Start, which takes
 * the room live.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/systems/i_input_system.h"
#include "tests/case_name.h"
#include "tests/framework/pointer_fixture.h"

namespace {

using framework_testing::PointerRoom;
using framework_testing::RecordingListener;
using Journal = std::vector<std::string>;

/// A fixed listener: it takes a pointer where it is touched but is never reached for.
class FixedListener : public RecordingListener {
public:
    using RecordingListener::RecordingListener;
    // The base sets the id first; the static mark is the one difference from a plain
    // RecordingListener.
    void Init() override {
        RecordingListener::Init();
        isStatic = true;
    }
};

/// The finger lands here; every box is 1 x 1 and placed by the gap between its nearest
/// edge and this point.
constexpr engine::Vector2 FINGER{0, 1};
constexpr int MOUSE = -1;

struct Box {
    const char* name;
    /// Box centre minus the finger.
    engine::Vector2 from;
    float z = 0.0f;
    bool fixed = false;
    bool takesDown = true;
};

/// A box whose left edge lies `gap` to the right of the finger (negative: under it).
Box RightBy(const char* name, float gap, float z = 0.0f) { return {name, {gap + 0.5f, 0}, z}; }
// Mirror of RightBy: a gap of 0.3 puts the centre at -0.8 and so the right edge 0.3 left of the
// finger.
Box LeftBy(const char* name, float gap, float z = 0.0f) { return {name, {-gap - 0.5f, 0}, z}; }

struct ReachCase {
    const char* name;
    std::vector<Box> boxes;
    /// The downs offered, in order.
    Journal offered;
    /// The pointer's listener afterwards; "view" for the scrolling view.
    std::string holder;
    int pointer = 0;
};

class ReachTest : public ::testing::TestWithParam<ReachCase>, public PointerRoom {};

// The listeners share one journal, so the comparison checks the order of offers across boxes as
// well as who was asked.
TEST_P(ReachTest, AFingerOnNoDraggableTakesTheNearestWithinReach) {
    const ReachCase& c = GetParam();
    for (const Box& box : c.boxes) {
        engine::Node* node = AddNode(box.name, {FINGER.x + box.from.x, FINGER.y + box.from.y, box.z});
        node->GetComponent<engine::BoxCollider>()->SetSize({1, 1});
        RecordingListener* listener = box.fixed ? node->AddComponent<FixedListener>(&journal)
                                                : node->AddComponent<RecordingListener>(&journal);
        listener->takeDown = box.takesDown;
    }
    Start();
    journal.clear();
    Down(c.pointer, FINGER);
    backend.RunFrame();
    Journal expected;
    for (const std::string& name : c.offered) expected.push_back("down " + name + " " + std::to_string(c.pointer));
    EXPECT_EQ(journal, expected);
    Core::Enitites::IObject* holder = Input().GetPointerEventListener(c.pointer);
    ASSERT_NE(holder, nullptr);
    // The view is matched by address first, so a row can say "view" whatever its node is called.
    EXPECT_EQ(holder == &View() ? "view" : holder->GetNode()->Name(), c.holder);
}

// The first two rows bracket the reach between 0.39 and 0.41 units. The corner row has a gap of
// 0.3 on each axis, which alone would be within reach, but the straight distance to the corner is
// about 0.424, which is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReachTest,
    ::testing::Values(
        ReachCase{"just_within_reach", {RightBy("Cup", 0.39f)}, {"Cup"}, "Cup"},
        ReachCase{"just_out_of_reach", {RightBy("Cup", 0.41f)}, {}, "view"},
        ReachCase{"the_mouse_reaches_too", {RightBy("Cup", 0.39f)}, {"Cup"}, "Cup", MOUSE},
        ReachCase{"a_corner_counts_by_its_true_distance", {{"Cup", {0.8f, 0.8f}}}, {}, "view"},
        ReachCase{"the_nearer_of_two", {LeftBy("Far", 0.3f), RightBy("Near", 0.1f)}, {"Near"}, "Near"},
        ReachCase{"a_fixed_one_is_never_reached_for",
                  {{"Sign", {0.6f, 0}, 0, true}, LeftBy("Cup", 0.3f)},
                  {"Cup"},
                  "Cup"},
        ReachCase{"a_box_under_the_finger_wins_over_a_nearer_edge",
                  {{"Under", {-0.45f, 0}}, RightBy("Beside", 0.02f, -1)},
                  {"Under"},
                  "Under"},
        ReachCase{"a_refusing_box_under_the_finger_sends_it_to_the_view",
                  {{"Under", {-0.45f, 0}, 0, false, false}, RightBy("Beside", 0.02f)},
                  {"Under"},
                  "view"},
        ReachCase{"a_fixed_box_under_the_finger_that_refuses_lets_it_reach",
                  {{"Bin", {0, 0}, 0, true, false}, RightBy("Cup", 0.2f)},
                  {"Bin", "Cup"},
                  "Cup"},
        ReachCase{"equal_gaps_go_nearer_the_camera_first",
                  {LeftBy("Back", 0.2f, 2), RightBy("Front", 0.2f, 1)},
                  {"Front"},
                  "Front"},
        ReachCase{"one_that_refuses_passes_it_to_the_next_nearest",
                  {{"Held", {0.6f, 0}, 0, false, false}, LeftBy("Free", 0.3f)},
                  {"Held", "Free"},
                  "Free"}),
    tests::CaseName{});

class InputReachTest : public ::testing::Test, public PointerRoom {};

// The cup's left edge is 0.2 right of the finger, so press, release and tap all fall outside its
// box. The up and the tap still reach it, since the down made it the pointer's listener.
TEST_F(InputReachTest, ATapBesideAPropIsOfferedToTheOneTheDownReached) {
    RecordingListener* cup = AddListener("Cup", {FINGER.x + 0.7f, FINGER.y, 0});
    cup->useTap = true;
    Start();
    journal.clear();
    Down(0, FINGER);
    backend.RunFrame();
    Up(0, FINGER);
    backend.RunFrame();
    EXPECT_EQ(journal, (Journal{"down Cup 0", "up Cup 0", "tap Cup 0"}));
    EXPECT_EQ(EventCount("Tapped "), 1u);
    EXPECT_EQ(events.back().second, (std::vector<std::string>{"Name", "Cup", "Hierarchy", "Front Office.Cup"}));
}

}  // namespace
