/*
 * Seats characters on a chair and puts cups in a hand, then checks who holds what, at which height
 * and depth, and in which state. The fixture brings a second character into the room and scrolls
 * to the left end; the tests then pick things up, let them go and wait for them to settle. A
 * holder takes one object at a time, and an object that is refused comes down to the floor or the
 * back wall's foot. Being held shows in the entity's Parent(), while an object on the floor has no
 * such parent and its node hangs directly under the room.
 */
#include <gtest/gtest.h>

#include <string>

#include "characters/i_e_hand.h"
#include "characters/i_o_character.h"
#include "framework/state_management/state_manager.h"
#include "front_office_fixture.h"
#include "platform/engine/data/document.h"
#include "tests/case_name.h"
#include "world/chairs/i_o_chair.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using Core::Enitites::IOChair;
using Core::Enitites::Character::IEHand;
using Core::Enitites::Character::IOCharacter;
using Core::Systems::InteractiveSystem;
using engine::Vector2;
using engine::Vector3;

/// The front office scrolled to its left end, where the Pink Monster stands beside the
/// chair, with a Green Monster made from its template on the floor between them.
class FrontOfficeSeating : public scenario_testing::FrontOffice {
protected:
    IOChair* chair = nullptr;
    IOCharacter* pink = nullptr;
    IOCharacter* green = nullptr;

    // The base SetUp has to come first, as the lookups need its room. A fatal failure in SetUp
    // keeps GoogleTest from running the test body, so the tests use the three pointers without
    // checking them for null.
    void SetUp() override {
        FrontOffice::SetUp();
        chair = Entity<IOChair>("Props/Chair");
        ASSERT_NE(chair, nullptr);
        pink = dynamic_cast<IOCharacter*>(Prop("Pink Monster"));
        ASSERT_NE(pink, nullptr);
        engine::LoadResult made = engine::Documents(engine).Instantiate("Characters/Green Monster", room->GetNode());
        ASSERT_TRUE(made) << (made.error ? made.error->ToString() : std::string());
        // Placed before its first frame, and given that frame before it is looked up as a prop.
        made.node->SetLocalPosition({-15.5f, -4.6f, 0});
        backend.RunFrame();
        green = dynamic_cast<IOCharacter*>(Prop("Green Monster"));
        ASSERT_NE(green, nullptr);
        // The scroll ends at the room's left end, where the camera stands half a view inside the
        // edge.
        ScrollBy(-14);
        ASSERT_NEAR(CameraX(), -ROOM_RIGHT + HALF_VIEW, 1e-2f);
        Carry(green, {-15.5f, -3.0f});  // let go once, so it stands on the floor like the others
        ASSERT_EQ(green->GetNode()->Parent(), room->GetNode());
    }

    // The rest point is in the chair's local space, so the height is worked out on each call and
    // stays right after the chair has moved.
    float SeatHeight() const { return chair->GetNode()->TransformPoint(chair->restPoint).y; }
    static int32_t StateOf(IOCharacter* character) { return character->stateManager->currentStateIndex; }
    // Reads the torso node's own active flag. The path must exist, as the result of FindPath is
    // used unchecked.
    static bool Shown(IOCharacter* character, const char* torsoState) {
        return character->GetNode()->FindPath(std::string("Body/Torso/") + torsoState)->ActiveSelf();
    }
    /// A point on the chair's legs, below the seat, where a sitter does not cover it.
    Vector2 ChairLegs() const { return {chair->GetNode()->Position().x, (chair->Bottom() + SeatHeight()) * 0.5f}; }

    /// Puts a finger down at `from` and moves it to `to` in steps, one a frame, then holds it
    /// still for a moment without lifting.
    void Hold(int finger, Vector2 from, Vector2 to) {
        Down(finger, from);
        backend.RunFrame();
        for (int i = 1; i <= 12; ++i) {
            Move(finger, from + (to - from) * (i / 12.0f));
            backend.RunFrame();
        }
        backend.RunFrames(24);
    }
    // Aims the character's centre half a unit above the chair's. Nothing is checked here, because
    // the chair may refuse; callers look at Parent() afterwards.
    void Sit(IOCharacter* character) { Carry(character, Centre(chair) + Vector2{0, 0.5f}); }

    /// Resting on the floor band at the depth its bottom gives, not at the drag depth.
    void ExpectOnTheFloor(IObject* object, const std::string& what) {
        EXPECT_EQ(object->GetNode()->Parent(), room->GetNode()) << what;
        EXPECT_NEAR(object->Position().z, MainGround()->GetZOrder(object->Bottom()), 1e-4f) << what;
        // A greater z is farther from the camera. The margin of one unit tells a prop that has
        // landed from one still lifted at the drag depth.
        EXPECT_GT(object->Position().z, InteractiveSystem::DRAG_Z_ORDER + 1.0f) << what;
    }
};

TEST_F(FrontOfficeSeating, ACharacterSitsOnTheChairGoesWithItAndStandsTheMomentItIsLifted) {
    Sit(pink);
    ASSERT_EQ(pink->Parent(), chair);
    EXPECT_EQ(StateOf(pink), IOCharacter::STATE_SIT);
    EXPECT_TRUE(Shown(pink, "Sit State"));
    EXPECT_FALSE(Shown(pink, "Stand State"));
    EXPECT_NEAR(pink->Bottom(), SeatHeight(), 1e-3f) << "its bottom on the seat";
    // Only x and z are compared with the rest point; the height is checked through the sitter's
    // bottom, which is what touches the seat.
    EXPECT_NEAR(pink->LocalPosition().x, chair->restPoint.x, 1e-4f);
    EXPECT_NEAR(pink->LocalPosition().z, chair->restPoint.z, 1e-4f);
    EXPECT_EQ(chair->AudioSourceClip(), "Audio/drop");
    EXPECT_TRUE(chair->IsOccupied());

    const Vector3 chairBefore = chair->Position(), pinkBefore = pink->Position();
    Hold(0, ChairLegs(), ChairLegs() + Vector2{3.0f, 0});
    ASSERT_TRUE(chair->IsSelected()) << "the finger took the chair, not its sitter";
    EXPECT_EQ(pink->Parent(), chair) << "carried along while the chair is held";
    // ChairLegs() is read anew and gives a point on the chair where it is now, not where it was
    // taken.
    Up(0, ChairLegs());
    backend.RunSeconds(1.5f);
    ASSERT_NEAR(chair->Position().x - chairBefore.x, 3.0f, 0.05f);
    EXPECT_EQ(pink->Parent(), chair);
    EXPECT_EQ(StateOf(pink), IOCharacter::STATE_SIT) << "still seated";
    // The chair may stop up to 0.05 short of its 3 units, but the sitter must have covered the
    // same distance as the chair, so this tolerance is far tighter.
    EXPECT_NEAR(pink->Position().x - pinkBefore.x, chair->Position().x - chairBefore.x, 1e-4f);
    EXPECT_NEAR(pink->Bottom(), SeatHeight(), 1e-3f);

    // A second finger presses the sitter and only one frame runs, so the checks below see the
    // change made by the press itself, before any move.
    Down(1, Centre(pink) + Vector2{0, 0.3f});
    backend.RunFrame();
    ASSERT_TRUE(pink->IsSelected());
    EXPECT_EQ(StateOf(pink), IOCharacter::STATE_DEFAULT) << "standing before it has moved";
    EXPECT_TRUE(Shown(pink, "Stand State"));
    EXPECT_FALSE(Shown(pink, "Sit State"));
    EXPECT_FALSE(chair->IsOccupied()) << "free at once";
    Move(1, {-19.0f, -2.8f});
    backend.RunFrames(30);
    Up(1, {-19.0f, -2.8f});
    backend.RunSeconds(1.5f);
    ExpectOnTheFloor(pink, "let go on the floor");
    EXPECT_EQ(StateOf(pink), IOCharacter::STATE_DEFAULT);

    Sit(green);
    EXPECT_EQ(green->Parent(), chair) << "the next sitter takes the free chair";
    EXPECT_EQ(StateOf(green), IOCharacter::STATE_SIT);
    EXPECT_NEAR(green->Bottom(), SeatHeight(), 1e-3f);
}

TEST_F(FrontOfficeSeating, ASecondCharacterOnTheTakenChairIsRefusedAndStandsOnTheFloor) {
    Sit(pink);
    ASSERT_EQ(pink->Parent(), chair);
    const Vector3 pinkSeated = pink->Position();
    Sit(green);
    EXPECT_EQ(green->Parent(), nullptr);
    ExpectOnTheFloor(green, "refused by the chair");
    EXPECT_EQ(StateOf(green), IOCharacter::STATE_DEFAULT);
    EXPECT_TRUE(Shown(green, "Stand State"));
    EXPECT_NEAR(Centre(green).x, Centre(chair).x, 0.05f) << "where it was let go";
    EXPECT_EQ(pink->Parent(), chair) << "the sitter keeps its seat";
    // The refused character must not push the sitter, so its whole position is compared with the
    // one noted before.
    EXPECT_EQ(pink->Position(), pinkSeated);

    const Vector3 rested = green->Position();
    backend.RunSeconds(2.0f);
    EXPECT_EQ(green->Position(), rested) << "at rest";
}

TEST_F(FrontOfficeSeating, ACupOnAHandThatHoldsOneIsRefusedAndStandsOnTheFloorWhereLetGo) {
    auto* hand = Entity<IEHand>("Pink Monster/Body/Hands/Right");
    ASSERT_NE(hand, nullptr);
    IObject* penCup = Prop("Pen Cup");
    IObject* mug = Prop("Mug");
    Carry(penCup, Centre(hand));
    ASSERT_EQ(penCup->Parent(), hand);

    // Let go at the same place that took the pen cup, so the occupied hand is what makes the
    // difference.
    Carry(mug, Centre(hand));
    EXPECT_EQ(hand->holdingObject.Get(), penCup) << "one cup at a time";
    EXPECT_EQ(penCup->Parent(), hand);
    EXPECT_EQ(mug->Parent(), nullptr);
    ExpectOnTheFloor(mug, "refused by the hand");
    EXPECT_NEAR(Centre(mug).x, Centre(hand).x, 0.05f);
    const Vector3 rested = mug->Position();
    backend.RunSeconds(2.0f);
    EXPECT_EQ(mug->Position(), rested) << "at rest";
}

// One place to let the Green Monster go, with the height at which it should come to rest.
struct LetGo {
    const char* name;
    float scrollBy;   // from the left end, so that the place is in view
    Vector2 finger;   // where the Green Monster's centre is let go
    bool wallsFoot;   // true: it ends at the back wall's foot; false: on the floor where let go
};

// SetUp runs anew for each case, so each starts at the left end with the Green Monster on the
// floor.
class FrontOfficeLetGo : public FrontOfficeSeating, public ::testing::WithParamInterface<LetGo> {};

// A character's release filter holds floors, walls, the palette, chairs and counters: the
// dustbin never takes one, and nothing keeps it in the air.
TEST_P(FrontOfficeLetGo, ACharacterLetGoComesDownAndStaysDown) {
    const LetGo& c = GetParam();
    IEntity* wall = Entity("Walls/Back Wall");
    ASSERT_NE(wall, nullptr);
    if (c.scrollBy != 0) {
        ScrollBy(c.scrollBy);
        engine::Node* node = green->GetNode();
        // The monster was left near the left end, so it is set down 2.5 units left of the drop
        // point, where the scrolled view can reach it: for a drop at x 14.5 it waits at x 12. Its
        // depth is kept, and one frame runs before the finger takes it.
        node->SetPosition({c.finger.x - 2.5f, -4.5f, node->Position().z});
        backend.RunFrame();
    }
    Carry(green, c.finger);
    EXPECT_EQ(green->Parent(), nullptr) << "held by nothing";
    EXPECT_EQ(green->GetNode()->Parent(), room->GetNode());
    EXPECT_NEAR(Centre(green).x, c.finger.x, 0.05f) << "straight down";
    EXPECT_EQ(StateOf(green), IOCharacter::STATE_DEFAULT);
    if (c.wallsFoot) {
        EXPECT_NEAR(green->Bottom(), wall->Bottom(), 1e-3f);
        // At the wall's foot the depth comes from the wall, 40 units nearer the camera, and not
        // from the floor's depth for that height.
        EXPECT_NEAR(green->Position().z, wall->GetNode()->Position().z - 40.0f, 1e-4f);
    } else {
        ExpectOnTheFloor(green, c.name);
        // The floor band lies below the wall's foot, so a lower bottom shows it stayed where it
        // was let go.
        EXPECT_LT(green->Bottom(), wall->Bottom());
    }
    const Vector3 rested = green->Position();
    backend.RunSeconds(2.0f);
    EXPECT_EQ(green->Position(), rested) << "it does not float or drift";
}

// The two dustbin cases share x 14.5 and differ only in height: let go at y -1.6 the monster stays
// on the floor band, at y 3.0 it falls to the wall's foot. The case above the chair ends at the
// wall's foot too, so a chair far below does not catch it.
INSTANTIATE_TEST_SUITE_P(
    Places, FrontOfficeLetGo,
    ::testing::Values(LetGo{"high_in_front_of_the_wall", 0, {-15.0f, 3.0f}, true},
                      LetGo{"high_above_the_chair", 0, {-11.0f, 2.5f}, true},
                      LetGo{"over_the_dustbin", 30, {14.5f, -1.6f}, false},
                      LetGo{"high_above_the_dustbin", 30, {14.5f, 3.0f}, true}),
    tests::CaseName());

}  // namespace
