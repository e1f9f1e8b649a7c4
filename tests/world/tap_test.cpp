/*
 * Tests objects that step through numbered states when tapped, and the doors built on them. A
 * state is shown either by activating one of several child nodes or by playing an animator state,
 * for which FourStateMachine writes the files. Tests set an object's fields before Start, because
 * starting settles the state count, the current state and what the object lets itself be released
 * on. Some then call OnTap directly to follow the counting, while others send finger touches
 * through the room to check picking up, dragging, sounds and analytics.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/id.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "tests/case_name.h"
#include "tests/world/world_room_fixture.h"
#include "world/tap/i_o_door.h"
#include "world/tap/i_o_simple_tap.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using world_testing::WorldRoom;

constexpr const char* LIGHT_TAP = "Audio/light tap";
constexpr const char* DOOR_OPEN = "Audio/door open";
constexpr const char* DOOR_CLOSE = "Audio/door close";

// Makes the static flag settable and the audio source readable. Source dereferences without a
// check, so the tests call it only after Start.
class TestTap : public Core::IOSimpleTap {
public:
    using IOSimpleTap::IOSimpleTap;
    using IOSimpleTap::isStatic;
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

// The same access for doors; a writable static flag lets a test try to clear it.
class TestDoor : public Core::IODoor {
public:
    using IODoor::IODoor;
    using IODoor::isStatic;
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

/// A state machine "Tap/Four" of four states "anim0" to "anim3", each showing the picture
/// "Sprites/Tap N", written to a folder of its own for the test's life.
class FourStateMachine {
public:
    // The process id in the folder's name keeps test processes that run side by side apart. Two
    // machines alive in one process would share the folder, and the first to go would delete the
    // other's files.
    FourStateMachine()
        : root(std::filesystem::temp_directory_path() / ("mps-tap-" + std::to_string(::getpid()))) {
        std::string states;
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            // For i = 1 this writes "Tap/Clip 1", a clip of 0.2 seconds with a single key at time
            // 0 that sets the sprite to "Sprites/Tap 1", and appends the state "anim1" that plays
            // it. The comma goes before every state but the first, which keeps the list valid
            // JSON.
            Write("Tap/Clip " + n, R"({"kind": "clip", "duration": 0.2, "tracks": [{"property": "sprite",)"
                                   R"( "keys": [{"time": 0, "value": "Sprites/Tap )" + n + R"("}]}]})");
            states += std::string(i ? ", " : "") + R"({"name": "anim)" + n + R"(", "clip": "Tap/Clip )" + n + R"("})";
        }
        Write("Tap/Four", R"({"kind": "stateMachine", "states": [)" + states + "]}");
    }
    ~FourStateMachine() {
        std::error_code ignored;
        // The overload with an error code does not throw for a failed removal, which matters
        // inside a destructor; leftovers do not fail the test.
        std::filesystem::remove_all(root, ignored);
    }
    const std::filesystem::path root;

private:
    void Write(const std::string& path, const std::string& json) const {
        std::filesystem::path file = root / (path + ".json");
        // An output stream creates no folders, so the first call makes both the root and "Tap"
        // below it. The stream is a temporary and closes at the end of its statement, so each file
        // is complete before anything loads it.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << json;
    }
};

/// A room of the world fixture with tap objects hung on its back wall, well above the
/// floor, where only the view lies behind them.
class TapTest : public WorldRoom {
protected:
    static constexpr Vector3 WALL_SPOT{-4, 2, 5};

    TapTest() {
        // The length of 0.3 seconds outlasts a TapOn, so a sound can be observed right after the
        // tap, and ends within the half-second pauses of the door tests, so it cannot be mistaken
        // for the next one.
        for (const char* clip : {LIGHT_TAP, DOOR_OPEN, DOOR_CLOSE}) engine.GetResources().RegisterAudioClip(clip, 0.3);
    }

    /// A T on the wall with `count` state nodes "State 0", "State 1", ... all authored active.
    template <class T>
    T* WithStates(int count, Vector3 position = WALL_SPOT) {
        // A node's place in States is its state number. Call this before Start, which takes the
        // number of states from the list.
        T* tap = Add<T>("Tap", position, {1.5f, 1.5f});
        for (int i = 0; i < count; ++i)
            tap->States.emplace_back(engine.CreateNode("State " + std::to_string(i), tap->GetNode()));
        return tap;
    }
    /// Indices of the state nodes that are active.
    static std::vector<int> Shown(const Core::IOSimpleTap& tap) {
        std::vector<int> shown;
        for (size_t i = 0; i < tap.States.size(); ++i)
            if (tap.States[i]->ActiveSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    /// A short touch of one finger on the middle of the object's touch box, as a child taps.
    void TapOn(Core::Enitites::IObject* object, int finger = 0) {
        // The centre of the touch box is used rather than the node's position, since a box may be
        // offset from its node. One frame passes with the finger down and one after it is lifted,
        // so the room handles both events.
        Vector2 at = object->TouchCollider()->Bounds().Center();
        Down(finger, at);
        backend.RunFrame();
        Up(finger, at);
        backend.RunFrame();
    }
};

// --- states shown by nodes -------------------------------------------------------------------

struct NodeCase {
    const char* name;
    int nodes;
    // May lie outside the range of nodes; starting brings it back in.
    int authoredState;
    bool simulateTapOnStart;
    std::vector<int> shownAfterInit;  // active state nodes once the room has started
    // One index per tap is enough, because after a tap exactly one node may be active.
    std::vector<int> shownAfterTaps;  // ... after each tap, one entry per tap
};

class TapStateNodes : public TapTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(TapStateNodes, ExactlyTheCurrentStatesNodeIsShownAndTapsCycleThroughThem) {
    const NodeCase& c = GetParam();
    TestTap* tap = WithStates<TestTap>(c.nodes);
    tap->currentState = c.authoredState;
    // The simulated tap shows the authored state without advancing it: three nodes authored at 2
    // start with node 2 shown, and the first real tap leads to 0.
    tap->simulateTapOnStart = c.simulateTapOnStart;
    tap->totalStates = 7;  // replaced by the number of nodes
    Start();

    EXPECT_EQ(tap->totalStates, c.nodes);
    EXPECT_EQ(Shown(*tap), c.shownAfterInit);
    for (size_t i = 0; i < c.shownAfterTaps.size(); ++i) {
        EXPECT_TRUE(tap->OnTap(tap->GetNode()->Position().XY(), 0)) << "a tap is always used";
        EXPECT_EQ(Shown(*tap), std::vector<int>{c.shownAfterTaps[i]}) << "after tap " << i + 1;
        EXPECT_EQ(tap->currentState, c.shownAfterTaps[i]);
    }
}

// With three nodes, state 4 wraps to 1 and state -1 becomes 2. In the last case no start tap runs,
// so all three nodes remain active; the first tap moves from 1 to 2 and only then hides the
// others.
INSTANTIATE_TEST_SUITE_P(
    Table, TapStateNodes,
    ::testing::Values(NodeCase{"ThreeNodesFromStateTwo", 3, 2, true, {2}, {0, 1, 2, 0}},
                      NodeCase{"TwoNodesFromStateZero", 2, 0, true, {0}, {1, 0}},
                      NodeCase{"AStatePastTheLastWrapsAtStart", 3, 4, true, {1}, {2, 0}},
                      NodeCase{"ANegativeStateCountsFromTheEnd", 3, -1, true, {2}, {0}},
                      NodeCase{"WithoutTheStartTapNodesStayAsAuthoredUntilTheFirstTap", 3, 1, false, {0, 1, 2}, {2, 0}}),
    tests::CaseName());

// --- states played by an animation -------------------------------------------------------------

class TapAnimation : public TapTest {
protected:
    // As a member it has written its files before the constructor body adds its folder as a
    // resource root.
    FourStateMachine machine;

    TapAnimation() { engine.GetResources().AddRoot(machine.root); }

    TestTap* Animated(int totalStates) {
        TestTap* tap = Add<TestTap>("Lamp", WALL_SPOT, {1.5f, 1.5f});
        tap->GetNode()->AddComponent<engine::SpriteRenderer>();
        tap->GetNode()->AddComponent<engine::Animator>()->controller = "Tap/Four";
        // With no state nodes to count, the number of states has to be given here.
        tap->totalStates = totalStates;
        return tap;
    }
    static std::string Picture(TestTap& tap) { return tap.GetNode()->GetComponent<engine::SpriteRenderer>()->sprite; }
};

TEST_F(TapAnimation, FourTapsPlayTheNumberedStatesInTurnAndWrapToTheFirst) {
    TestTap* tap = Animated(4);
    Start();
    ASSERT_EQ(tap->Animator(), tap->GetNode()->GetComponent<engine::Animator>());
    EXPECT_EQ(tap->Animator()->CurrentState(), "anim0");

    for (const char* expected : {"anim1", "anim2", "anim3", "anim0"}) {
        tap->OnTap(tap->GetNode()->Position().XY(), 0);
        // The animator gets a frame to enter the state and pose the node before the picture is
        // read.
        backend.RunFrame();
        EXPECT_EQ(tap->Animator()->CurrentState(), expected);
        // Index 4 is the digit after "anim", so "anim2" expects "Sprites/Tap 2".
        EXPECT_EQ(Picture(*tap), std::string("Sprites/Tap ") + expected[4]) << "the state poses the node";
    }
    // The fourth tap must wrap to "anim0"; asking the animator for a state past "anim3" would
    // leave this message in the log.
    EXPECT_FALSE(log.Contains("has no state"));
}

TEST_F(TapAnimation, TheInitialStateIsPlayedAtStart) {
    TestTap* tap = Animated(4);
    // Four states turn 6 into 2.
    tap->currentState = 6;
    Start();
    EXPECT_EQ(tap->currentState, 2);
    EXPECT_EQ(tap->Animator()->CurrentState(), "anim2");
    EXPECT_EQ(Picture(*tap), "Sprites/Tap 2");
}

TEST_F(TapAnimation, StateNodesTakePrecedenceOverTheAnimationPlayer) {
    TestTap* tap = Animated(4);
    for (int i = 0; i < 2; ++i) tap->States.emplace_back(engine.CreateNode("State", tap->GetNode()));
    Start();
    // Two nodes override the count of four, so three taps go 1, 0, 1. Counting to four would have
    // ended at 3.
    tap->OnTap({}, 0);
    tap->OnTap({}, 0);
    tap->OnTap({}, 0);

    EXPECT_EQ(tap->totalStates, 2);
    EXPECT_EQ(Shown(*tap), std::vector<int>{1});
    EXPECT_EQ(tap->Animator()->CurrentState(), "anim0") << "only the player's own default state";
}

TEST_F(TapTest, WithNeitherNodesNorAPlayerTheStateOnlyCounts) {
    TestTap* tap = Add<TestTap>("Bare", WALL_SPOT, {1, 1});
    // Nothing sets a count, so the state is neither wrapped at start nor by the taps.
    tap->currentState = 3;
    Start();
    for (int expected : {4, 5, 6}) {
        EXPECT_TRUE(tap->OnTap({}, 0));
        EXPECT_EQ(tap->currentState, expected) << "no count, so no wrapping";
    }
    EXPECT_EQ(tap->Animator(), nullptr);
}

// --- static and movable, through the room's pointers ---------------------------------------

TEST_F(TapTest, AStaticTapObjectIsNeverPickedUpButATapAdvancesItWithItsSound) {
    TestTap* tap = WithStates<TestTap>(2);
    tap->isStatic = true;
    tap->tapSound = LIGHT_TAP;
    Start();
    const Vector3 before = tap->GetNode()->Position();
    const float cameraBefore = room->Camera()->GetNode()->Position().x;
    // A static object matches only the simple kind of these two, whereas the movable lamp below
    // matches the ground and not the simple kind.
    EXPECT_TRUE(tap->onReleaseFilter.IsMatch(Core::ID::SIMPLE));
    EXPECT_FALSE(tap->onReleaseFilter.IsMatch(Core::ID::GROUND));

    // A drag that starts on it moves the view, not the object.
    Down(0, before.XY());
    backend.RunFrame();
    // Ten steps of 0.3 take the finger 3 units to the right, which is where it is lifted.
    for (int i = 1; i <= 10; ++i) {
        Move(0, before.XY() + Vector2{0.3f * i, 0});
        backend.RunFrame();
    }
    EXPECT_FALSE(tap->IsSelected());
    Up(0, before.XY() + Vector2{3, 0});
    backend.RunSeconds(0.5f);
    EXPECT_EQ(tap->GetNode()->Position(), before);
    EXPECT_EQ(tap->GetNode()->Parent(), roomNode);
    EXPECT_NE(room->Camera()->GetNode()->Position().x, cameraBefore) << "the touch went on to the view";
    EXPECT_EQ(tap->currentState, 0) << "a drag is no tap";

    // Counted after the drag, so the difference is the tap's alone.
    const uint32_t plays = tap->Source().PlayCount();
    TapOn(tap);
    EXPECT_EQ(tap->currentState, 1);
    EXPECT_EQ(Shown(*tap), std::vector<int>{1});
    EXPECT_EQ(tap->GetNode()->Position(), before);
    EXPECT_EQ(tap->Source().PlayCount(), plays + 1);
    EXPECT_EQ(tap->AudioSourceClip(), LIGHT_TAP);
    // The list has been growing since the start, so a count of one also shows that the drag was
    // not reported as a tap.
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), Stub::EVENT_TAPPED), 1);
}

TEST_F(TapTest, AMovableTapObjectIsCarriedLikeAPropAndStillAnswersTaps) {
    TestTap* tap = AddProp<TestTap>("Desk Lamp", {6, -4, 0}, {0.9f, 1.1f});
    // The state nodes are added by hand because the lamp comes from AddProp, not from WithStates.
    for (int i = 0; i < 2; ++i) tap->States.emplace_back(engine.CreateNode("State", tap->GetNode()));
    tap->tapSound = LIGHT_TAP;
    Start();
    for (int32_t kind : {Core::ID::GROUND, Core::ID::WALL, Core::ID::GROUNDSURFACE, Core::ID::CHARACTER_HAND})
        EXPECT_TRUE(tap->onReleaseFilter.IsMatch(kind)) << kind;
    EXPECT_FALSE(tap->onReleaseFilter.IsMatch(Core::ID::CHAIR));
    EXPECT_FALSE(tap->onReleaseFilter.IsMatch(Core::ID::SIMPLE));

    const Vector2 grip = tap->GetNode()->Position().XY() + Vector2{0, 0.5f};
    Down(0, grip);
    backend.RunFrame();
    EXPECT_TRUE(tap->IsSelected());
    // Twenty steps add up to (-6, 1), the same offset at which the finger is lifted.
    for (int i = 1; i <= 20; ++i) {
        Move(0, grip + Vector2{-0.3f * i, 0.05f * i});
        backend.RunFrame();
    }
    backend.RunSeconds(0.3f);  // the finger rests and the lamp catches up
    Up(0, grip + Vector2{-6, 1});
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(tap->IsSelected());
    // The lamp started at x 6 and the finger went 6 to the left, so it should end near 0; the
    // limit leaves room for lag.
    EXPECT_LT(tap->GetNode()->Position().x, 1.0f) << "it went with the finger";
    EXPECT_NEAR(tap->Position().z, mainGround->GetZOrder(tap->Bottom()), 1e-4f) << "and came to rest on the floor";
    EXPECT_EQ(tap->currentState, 0) << "a drag is no tap";

    const Vector3 rested = tap->GetNode()->Position();
    const uint32_t plays = tap->Source().PlayCount();
    TapOn(tap);
    backend.RunSeconds(1.0f);
    EXPECT_EQ(tap->currentState, 1);
    EXPECT_EQ(Shown(*tap), std::vector<int>{1});
    EXPECT_NEAR(tap->GetNode()->Position().x, rested.x, 1e-3f) << "a tap leaves it where it was";
    // Only a lower bound, where the static object is held to exactly one play, because this touch
    // also picks the lamp up.
    EXPECT_GE(tap->Source().PlayCount(), plays + 1);
    EXPECT_EQ(tap->AudioSourceClip(), LIGHT_TAP);
}

TEST_F(TapTest, AStaticTapObjectRefusesEveryPointerCall) {
    TestTap* tap = WithStates<TestTap>(2);
    tap->isStatic = true;
    Start();
    const Vector2 at = tap->GetNode()->Position().XY();
    // A null result means the object did not take the pointer, which leaves the touch to whatever
    // else wants it.
    EXPECT_EQ(tap->OnPointerDown(at, 3), nullptr);
    EXPECT_EQ(tap->OnPointerDrag(at, 3), nullptr);
    EXPECT_EQ(tap->OnPointerUp(at, 3), nullptr);
    EXPECT_FALSE(tap->IsSelected());
}

TEST_F(TapTest, EveryTapPlaysTheTapSoundAgainEvenWhileItIsStillPlaying) {
    TestTap* tap = WithStates<TestTap>(3);
    tap->isStatic = true;
    tap->tapSound = LIGHT_TAP;
    Start();
    const uint32_t plays = tap->Source().PlayCount();
    TapOn(tap);
    // Makes sure the first sound is still running, otherwise the second tap would not test a
    // restart. Another finger follows at once, and both the play count and the state must have
    // moved by two.
    ASSERT_TRUE(tap->Source().IsPlaying());
    TapOn(tap, 1);
    EXPECT_EQ(tap->Source().PlayCount(), plays + 2);
    EXPECT_EQ(tap->currentState, 2);
}

TEST_F(TapTest, ATapObjectWithoutATapSoundChangesSilently) {
    TestTap* tap = WithStates<TestTap>(2);
    tap->isStatic = true;
    Start();
    const uint32_t plays = tap->Source().PlayCount();
    TapOn(tap);
    EXPECT_EQ(tap->currentState, 1);
    EXPECT_EQ(tap->Source().PlayCount(), plays);
}

// --- doors ---------------------------------------------------------------------------------

struct DoorCase {
    const char* name;
    const char* openClip;   // empty for none
    const char* closeClip;  // empty for none
    const char* afterOpening;  // the clip playing once the door has opened; empty for silence
    const char* afterClosing;
};

class DoorSounds : public TapTest, public ::testing::WithParamInterface<DoorCase> {
protected:
    /// The clip the door plays now, or empty when it is silent.
    static std::string Heard(TestDoor& door) { return door.Source().IsPlaying() ? door.AudioSourceClip() : ""; }
};

TEST_P(DoorSounds, ADoorOpensAndClosesWithItsOwnSoundsAndNeverTheTapSound) {
    const DoorCase& c = GetParam();
    TestDoor* door = WithStates<TestDoor>(2);
    door->openClip = c.openClip;
    door->closeClip = c.closeClip;
    // Set although a door must not use it: if a door fell back to it, the cases with an empty clip
    // would hear it instead of silence.
    door->tapSound = LIGHT_TAP;
    Start();
    // Starting a door with exactly two nodes binds the first as closed and the second as open, so
    // the state number doubles as the door's position.
    ASSERT_EQ(door->Close.Get(), door->States[0].Get());
    ASSERT_EQ(door->Open.Get(), door->States[1].Get());
    EXPECT_EQ(Shown(*door), std::vector<int>{0}) << "closed to begin with";

    TapOn(door);
    EXPECT_EQ(door->currentState, 1);
    EXPECT_EQ(Shown(*door), std::vector<int>{1});
    EXPECT_EQ(Heard(*door), c.afterOpening);

    // Lets the opening sound run out. Without the pause, a door with no closing clip would still
    // be heard playing its opening one.
    backend.RunSeconds(0.5f);
    TapOn(door);
    EXPECT_EQ(door->currentState, 0);
    EXPECT_EQ(Shown(*door), std::vector<int>{0});
    EXPECT_EQ(Heard(*door), c.afterClosing);
    EXPECT_FALSE(log.Contains("Incorrect States"));
}

INSTANTIATE_TEST_SUITE_P(Table, DoorSounds,
                         ::testing::Values(DoorCase{"BothClips", DOOR_OPEN, DOOR_CLOSE, DOOR_OPEN,
                                                    DOOR_CLOSE},
                                           DoorCase{"NoCloseClipClosesSilently", DOOR_OPEN, "", DOOR_OPEN, ""},
                                           DoorCase{"NoOpenClipOpensSilently", "", DOOR_CLOSE, "", DOOR_CLOSE},
                                           DoorCase{"NoClipsAtAll", "", "", "", ""}),
                         tests::CaseName());

TEST_F(TapTest, ADoorIsStaticWhateverTheSceneSays) {
    TestDoor* door = WithStates<TestDoor>(2, {2, -4, 0});
    // Cleared before Start, so it is the door's own rule and not the authored value that decides.
    door->isStatic = false;
    Start();
    EXPECT_TRUE(door->IsStatic());
    const Vector3 before = door->GetNode()->Position();
    Down(0, before.XY() + Vector2{0, 0.2f});
    backend.RunFrame();
    for (int i = 1; i <= 10; ++i) {
        Move(0, before.XY() + Vector2{0.3f * i, 0.2f});
        backend.RunFrame();
    }
    // The finger travels 3 units in all, enough to carry off a movable object.
    Up(0, before.XY() + Vector2{3, 0.2f});
    backend.RunSeconds(0.5f);
    EXPECT_FALSE(door->IsSelected());
    EXPECT_EQ(door->GetNode()->Position(), before);
}

struct WrongDoorCase {
    const char* name;
    // Anything but two, the only count for which a door has an open and a closed node.
    int nodes;
    std::vector<int> statesAfterTaps;
};

class DoorWithWrongStates : public TapTest, public ::testing::WithParamInterface<WrongDoorCase> {};

TEST_P(DoorWithWrongStates, LogsIncorrectStatesAndKeepsCyclingWithoutOpenOrClose) {
    const WrongDoorCase& c = GetParam();
    TestDoor* door = WithStates<TestDoor>(c.nodes);
    door->openClip = DOOR_OPEN;
    door->closeClip = DOOR_CLOSE;
    Start();

    // Checked before the first tap, so the complaint comes from starting the door.
    EXPECT_EQ(log.Count("Incorrect States"), 1u);
    for (const engine::LogEntry& entry : log.Entries())
        if (entry.message == "Incorrect States") {
            EXPECT_EQ(entry.level, engine::LogLevel::Error);
            // The name WithStates gives the node, so the message points to the door that is set up
            // wrongly.
            EXPECT_EQ(entry.contextName, "Tap");
        }
    EXPECT_EQ(door->Open.Get(), nullptr);
    EXPECT_EQ(door->Close.Get(), nullptr);
    EXPECT_TRUE(door->IsStatic());
    for (size_t i = 0; i < c.statesAfterTaps.size(); ++i) {
        EXPECT_TRUE(door->OnTap({}, 0));
        EXPECT_EQ(door->currentState, c.statesAfterTaps[i]) << "after tap " << i + 1;
        // Without nodes there is nothing to show, though the state still counts.
        if (!door->States.empty()) {
            EXPECT_EQ(Shown(*door), std::vector<int>{c.statesAfterTaps[i]});
        }
    }
}

// No nodes means no wrapping, so the state climbs 1, 2, 3. A single node wraps back to 0 each
// time, and three nodes run 1, 2, 0, 1.
INSTANTIATE_TEST_SUITE_P(Table, DoorWithWrongStates,
                         ::testing::Values(WrongDoorCase{"NoStates", 0, {1, 2, 3}},
                                           WrongDoorCase{"OneState", 1, {0, 0}},
                                           WrongDoorCase{"ThreeStates", 3, {1, 2, 0, 1}}),
                         tests::CaseName());

// The sounds follow the state number and not the open and close nodes, which are unset with three
// states: reaching 1 plays the opening clip, 2 plays nothing and 0 plays the closing clip.
TEST_F(TapTest, ADoorOfThreeStatesStillSoundsAtStatesZeroAndOne) {
    TestDoor* door = WithStates<TestDoor>(3);
    door->openClip = DOOR_OPEN;
    door->closeClip = DOOR_CLOSE;
    Start();
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        door->OnTap({}, 0);
        heard.push_back(door->Source().IsPlaying() ? door->AudioSourceClip() : "");
        // Each sound must end before the next reading, or state 2 would seem to play the opening
        // clip.
        backend.RunSeconds(0.5f);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{DOOR_OPEN, "", DOOR_CLOSE}));
}

}  // namespace
