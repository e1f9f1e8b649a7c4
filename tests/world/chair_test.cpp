#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/id.h"
#include "framework/core/rest_point.h"
#include "framework/systems/i_input_system.h"
#include "tests/case_name.h"
#include "tests/world/world_room_fixture.h"
#include "world/chairs/i_o_chair.h"

namespace {

using Core::Enitites::IObject;
using Core::Enitites::IOChair;
using engine::Vector2;
using engine::Vector3;
using world_testing::Prop;
using world_testing::WorldRoom;

/// Stands in for a character: identifier 100, handed to floors, chairs and walls.
class Sitter : public IObject {
public:
    using IObject::IObject;
    void Init() override {
        id = Core::ID::CHARACTER;
        onReleaseFilter.AddInteractors({Core::ID::GROUND, Core::ID::CHAIR, Core::ID::WALL});
    }
};

/// Something that only ever stands on the floor.
class FloorThing : public IObject {
public:
    using IObject::IObject;
    void Init() override {
        id = Core::ID::SIMPLE;
        onReleaseFilter.AddInteractors({Core::ID::GROUND});
    }
};

// Brings members the tests set or read into public reach. Source() dereferences the audio source
// without a check, so the chair must already have one.
class TestChair : public IOChair {
public:
    using IOChair::IOChair;
    using IOChair::isStatic;
    using IOChair::releasedClip;
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

/// A chair 1.2 wide and 2 high standing on the floor at x 0 (from y -3.5 up), its seat 1.05
/// up, 0.1 right of its pivot and 0.2 nearer than it.
class ChairTest : public WorldRoom {
protected:
    static constexpr Vector3 SEAT{0.1f, 1.05f, -0.2f};
    static constexpr Vector2 SITTER_SIZE{0.8f, 1.5f};

    // Made by a member initialiser, so it exists before the constructor body below writes its
    // restPoint; both happen before a test calls Start.
    TestChair* chair = AddProp<TestChair>("Chair", {0, -3.5f, 0}, {1.2f, 2.0f});

    ChairTest() { chair->restPoint = SEAT; }

    float SeatHeight() const { return chair->GetNode()->Position().y + SEAT.y; }
    // Looks at the direct children of the chair's node and counts those carrying an IObject, so a
    // child node of another sort does not pass for a sitter.
    int SeatedCount() const {
        int count = 0;
        engine::Node* node = chair->GetNode();
        for (size_t i = 0; i < node->ChildCount(); ++i)
            if (node->Child(i)->GetComponent<IObject>()) ++count;
        return count;
    }
    /// Lets the object go a little above the seat, over the chair.
    void DropOnChair(IObject* object) { ReleaseAt(object, {0.3f, -2.6f, -45}); }
    /// A point on the chair's legs that no sitter covers.
    Vector2 ChairLegs() const { return {-0.5f, -3.3f}; }
};

enum class Who { Character, Prop };

// The clip is compared when seated is true; a refused row leaves it unread, and the test checks
// instead that the play count did not change.
struct SeatCase {
    const char* name;
    bool characterOnly;
    Who who;
    const char* authoredClip;  // the chair's release sound from scene data; empty for none
    bool seated;
    const char* clip;  // the sound the chair plays when it seats
};

class ChairSeatTest : public ChairTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(ChairSeatTest, AFreeChairSeatsWhatItTakesOnTheSeatWithItsSound) {
    const SeatCase& c = GetParam();
    engine.GetResources().RegisterAudioClip("Audio/chairRolling", 0.8);
    chair->characterOnly = c.characterOnly;
    chair->releasedClip = c.authoredClip;
    // The branches give two different pointer types, so one is cast to IObject* and the other
    // converts to match it.
    IObject* guest = c.who == Who::Character
                         ? static_cast<IObject*>(AddProp<Sitter>("Guest", {-8, -4.5f, 0}, SITTER_SIZE))
                         : AddProp<Prop>("Guest", {-8, -4.5f, 0}, {0.5f, 0.5f});
    Start();
    // Taken after Start, so a sound played while the room starts is not counted as the answer to
    // the drop.
    uint32_t plays = chair->Source().PlayCount();

    DropOnChair(guest);

    if (c.seated) {
        EXPECT_EQ(guest->Parent(), chair);
        EXPECT_EQ(guest->GetNode()->Parent(), chair->GetNode());
        EXPECT_NEAR(guest->Bottom(), SeatHeight(), 1e-4f) << "its bottom on the seat";
        // The seat replaces the drop point: let go at x 0.3 and z -45, the guest ends at local x
        // 0.1 and z -0.2.
        EXPECT_NEAR(guest->LocalPosition().x, SEAT.x, 1e-5f);
        EXPECT_NEAR(guest->LocalPosition().z, SEAT.z, 1e-5f);
        EXPECT_EQ(chair->Source().PlayCount(), plays + 1);
        EXPECT_EQ(chair->AudioSourceClip(), c.clip);
        EXPECT_TRUE(chair->IsOccupied());
    } else {
        EXPECT_EQ(guest->Parent(), nullptr);
        EXPECT_EQ(guest->GetNode()->Parent(), roomNode) << "refused, it went to the floor";
        // A refused guest does not keep the z -45 it was let go at; its depth must be the one the
        // main floor gives for the height of its bottom.
        EXPECT_NEAR(guest->Position().z, mainGround->GetZOrder(guest->Bottom()), 1e-4f);
        EXPECT_EQ(chair->Source().PlayCount(), plays);
        EXPECT_FALSE(chair->IsOccupied());
    }
}

// The flag matters to the prop alone: the same prop is seated with characterOnly off and refused
// with it on, while the character is seated both ways. With no authored clip the chair must play
// Audio/drop, and an authored one must not be replaced by it.
INSTANTIATE_TEST_SUITE_P(
    Seats, ChairSeatTest,
    ::testing::Values(SeatCase{"character_on_a_chair", false, Who::Character, "", true, "Audio/drop"},
                      SeatCase{"prop_on_a_chair", false, Who::Prop, "", true, "Audio/drop"},
                      SeatCase{"character_on_a_character_chair", true, Who::Character, "", true, "Audio/drop"},
                      SeatCase{"prop_on_a_character_chair", true, Who::Prop, "", false, ""},
                      SeatCase{"authored_sound_is_kept", false, Who::Character, "Audio/chairRolling", true,
                               "Audio/chairRolling"}),
    tests::CaseName());

TEST_F(ChairTest, ASitterWithARestPointRestsByThatPoint) {
    auto* plain = AddProp<Sitter>("Plain", {-8, -4.5f, 0}, SITTER_SIZE);
    auto* marked = AddProp<Sitter>("Marked", {-6, -4.5f, 0}, SITTER_SIZE);
    // The point is relative to the sitter and is taken away from the seat: local x becomes 0.1 -
    // 0.2 = -0.1, and a y of -0.5 puts the sitter 0.5 higher than the plain one, which rests by
    // its bottom.
    marked->GetNode()->AddComponent<Core::RestPoint>()->restPoint = {0.2f, -0.5f};
    Start();

    DropOnChair(plain);
    Vector3 unmarked = plain->LocalPosition();
    EXPECT_NEAR(unmarked.x, SEAT.x, 1e-5f);
    ReleaseAt(plain, {-8, -4.5f, -45});  // off the chair again, by code
    plain->SetParent(nullptr);
    // Stops here if the chair is still taken, since it would then refuse the marked sitter and the
    // comparison below would measure nothing.
    ASSERT_FALSE(chair->IsOccupied());

    DropOnChair(marked);
    EXPECT_EQ(marked->Parent(), chair);
    EXPECT_NEAR(marked->LocalPosition().x, unmarked.x - 0.2f, 1e-5f);
    EXPECT_NEAR(marked->LocalPosition().y, unmarked.y + 0.5f, 1e-5f);
    EXPECT_NEAR(marked->LocalPosition().z, SEAT.z, 1e-5f) << "the seat's z, untouched";
}

TEST_F(ChairTest, AnOccupiedChairRefusesTheNextSitterWhichGoesToTheFloor) {
    auto* first = AddProp<Sitter>("First", {-8, -4.5f, 0}, SITTER_SIZE);
    auto* second = AddProp<Sitter>("Second", {-6, -4.5f, 0}, SITTER_SIZE);
    Start();
    DropOnChair(first);
    ASSERT_EQ(first->Parent(), chair);
    uint32_t plays = chair->Source().PlayCount();

    DropOnChair(second);
    EXPECT_EQ(second->Parent(), nullptr);
    EXPECT_EQ(second->GetNode()->Parent(), roomNode);
    EXPECT_EQ(SeatedCount(), 1);
    EXPECT_EQ(first->Parent(), chair) << "the first stays seated";
    EXPECT_EQ(chair->Source().PlayCount(), plays);
}

TEST_F(ChairTest, AnInactiveSitterStillOccupiesTheChair) {
    auto* first = AddProp<Sitter>("First", {-8, -4.5f, 0}, SITTER_SIZE);
    auto* second = AddProp<Sitter>("Second", {-6, -4.5f, 0}, SITTER_SIZE);
    Start();
    DropOnChair(first);
    // Switched off while still attached to the chair, with a frame run before occupancy is asked
    // for: the seat is held by being attached, not by being active.
    first->GetNode()->SetActive(false);
    backend.RunFrame();
    EXPECT_TRUE(chair->IsOccupied());
    DropOnChair(second);
    EXPECT_EQ(second->GetNode()->Parent(), roomNode);
}

TEST_F(ChairTest, DraggingTheChairCarriesItsSitterWhoStaysSeated) {
    auto* sitter = AddProp<Sitter>("Sitter", {-8, -4.5f, 0}, SITTER_SIZE);
    Start();
    DropOnChair(sitter);
    const Vector3 seatedLocal = sitter->LocalPosition();
    const Vector3 before = sitter->Position();
    const Vector3 chairBefore = chair->Position();

    // The sitter is 0.8 wide around x 0.1, so its left edge is near -0.3 and a touch at x -0.5
    // meets the chair alone. The drag ends at (-5.5, -2.8).
    Vector2 from = ChairLegs(), to = from + Vector2{-5, 0.5f};
    Down(0, from);
    backend.RunFrame();
    ASSERT_EQ(room->InputSystem()->GetPointerEventListener(0), chair) << "the finger took the chair";
    for (int i = 1; i <= 12; ++i) {
        Move(0, from + (to - from) * (i / 12.0f));
        backend.RunFrame();
    }
    // Frames with the finger held still let the chair catch up before its travel is measured. The
    // pointer is still down, so this checks the carrying, not the landing.
    backend.RunFrames(20);
    Vector3 carried = chair->Position() - chairBefore;
    EXPECT_NEAR(carried.x, -5.0f, 0.05f);
    EXPECT_NEAR(sitter->Position().x - before.x, carried.x, 1e-4f) << "the sitter moved with the chair";
    EXPECT_NEAR(sitter->Position().y - before.y, carried.y, 1e-4f);
    EXPECT_EQ(sitter->Parent(), chair);

    Up(0, to);
    backend.RunSeconds(1.0f);
    EXPECT_EQ(chair->GetNode()->Parent(), roomNode) << "the chair went onto the floor";
    EXPECT_EQ(sitter->Parent(), chair) << "still seated";
    // Compared without a tolerance: the whole trip, landing included, must leave the sitter's
    // offset from the chair as it was.
    EXPECT_EQ(sitter->LocalPosition(), seatedLocal);
}

TEST_F(ChairTest, LiftingTheSitterOffFreesTheChairAtOnce) {
    auto* first = AddProp<Sitter>("First", {-8, -4.5f, 0}, SITTER_SIZE);
    auto* second = AddProp<Sitter>("Second", {-6, -4.5f, 0}, SITTER_SIZE);
    Start();
    DropOnChair(first);
    ASSERT_TRUE(chair->IsOccupied());

    Vector2 onFirst{(first->Left() + first->Right()) * 0.5f, (first->Bottom() + first->Top()) * 0.5f};
    Down(0, onFirst);
    backend.RunFrame();
    ASSERT_TRUE(first->IsSelected());
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_FALSE(chair->IsOccupied()) << "free while the first is still held";

    // Pointer 0 still holds the first sitter here, so the seat has to be freed by the lift and not
    // by the release.
    DropOnChair(second);
    EXPECT_EQ(second->Parent(), chair) << "the next sitter is seated";
    Up(0, onFirst);
    backend.RunSeconds(1.0f);
    EXPECT_NE(first->Parent(), chair) << "the chair is taken again";
}

TEST_F(ChairTest, AStaticChairLetsTheFingerReachWhatIsBehindIt) {
    // A box standing behind the chair's legs, farther from the camera.
    auto* cup = AddProp<FloorThing>("Box", {-0.5f, -3.4f, 0}, {0.5f, 0.5f});
    Start();
    // Both were added at z 0, so this makes sure the box really is behind the chair; in front, it
    // would win the touch whatever the flag says.
    ASSERT_GT(cup->Position().z, chair->Position().z);
    // Set after Start and set back further down, so the chair has to heed the current value at
    // each touch.
    chair->isStatic = true;
    Down(0, ChairLegs());
    backend.RunFrame();
    EXPECT_EQ(room->InputSystem()->GetPointerEventListener(0), cup);
    EXPECT_FALSE(chair->IsSelected());
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "Object_Selected"), 1) << "the box's only";
    Up(0, ChairLegs());
    backend.RunSeconds(1.0f);

    chair->isStatic = false;
    Down(1, ChairLegs());
    backend.RunFrame();
    EXPECT_EQ(room->InputSystem()->GetPointerEventListener(1), chair) << "a movable chair takes it";
    Up(1, ChairLegs());
}

TEST_F(ChairTest, AChairGoesOnlyOntoFloorsAndWalls) {
    auto* other = AddProp<TestChair>("Other Chair", {-8, -4.5f, 0}, {1.2f, 2.0f});
    Start();
    DropOnChair(other);
    EXPECT_EQ(other->Parent(), nullptr) << "a chair is not seated on a chair";
    EXPECT_FALSE(chair->IsOccupied());
}

}  // namespace
