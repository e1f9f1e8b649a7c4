/*
 * Drives props onto a character's hands and checks the reach, the grip and the release. The usual
 * path is: build the character and props, call Start(), then move a prop with pointer calls while
 * frames run, so that hovering bends the puppet's arm and letting go offers the prop to the hand.
 * Results are read from the hand's fields, the active arm nodes, the floor's journal and the event
 * lines. Whatever initialisation must pick up, such as rest points or a changed grip, is set
 * before Start().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/rest_point.h"
#include "platform/engine/drawing/sorting_group.h"
#include "tests/characters/character_fixture.h"

namespace {

using namespace characters_testing;

// Built afresh for each test, so no test sees another's journal or event lines. SetUp stops short
// of Start() to let a test add props or components first. The cup waits at (-8, 5), clear of all
// the character's boxes.
class HandTest : public ::testing::Test, public CharacterRoom {
protected:
    Monster blue;
    IOSimple* cup = nullptr;
    void SetUp() override {
        blue = AddCharacter("Blue", {0, 0, 0});
        cup = AddProp<IOSimple>("Cup", {-8, 5, 0});
    }
    IEHand* Hand(bool left) const { return left ? blue.left : blue.right; }
    /// Over the middle of a hand's box.
    static Vector2 Over(bool left) { return {left ? -1.0f : 1.0f, 1.0f}; }
};

TEST_F(HandTest, InitFindsTheArmsTheSlotAndGivesTheSlotTheHoldingGroup) {
    Start();
    IEHand* left = blue.left;
    EXPECT_EQ(left->id, Core::ID::CHARACTER_HAND);
    EXPECT_TRUE(left->isLeftHand);
    EXPECT_FALSE(blue.right->isLeftHand);
    EXPECT_EQ(left->releasedClip, CharacterRoom::DROP);
    EXPECT_EQ(left->puppet.Get(), blue.puppet);
    EXPECT_EQ(left->holdingSlot.Get(), blue.Find("Body/Hands/Left/Slot"));
    ASSERT_NE(left->sortingGroup.Get(), nullptr);
    EXPECT_EQ(left->sortingGroup->GetNode(), left->holdingSlot.Get());
    EXPECT_EQ(left->sortingGroup->sortingOrder, 21);
    EXPECT_FALSE(left->IsOccupied());
}

/// A prop dragged over a hand bends that arm outwards, and only that arm.
struct ReachCase {
    const char* name;
    bool left;
    // Puppet offsets in degrees. The two arms mirror each other: outwards is negative on the left
    // and positive on the right, and 0 means the arm is not bent.
    float expectedLeft;
    float expectedRight;
};

// Adds only the parameter interface, because HandTest already derives from ::testing::Test and
// TestWithParam would bring in a second copy of that base.
class HandReachTest : public HandTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(HandReachTest, APropOverAHandBendsItsArmUntilTheBoxesNoLongerOverlap) {
    Start();
    const ReachCase& c = GetParam();
    DragTo(cup, Over(c.left));
    EXPECT_EQ(blue.puppet->leftHandOffset, c.expectedLeft);
    EXPECT_EQ(blue.puppet->rightHandOffset, c.expectedRight);
    EXPECT_EQ(cup->HoverInteractor(), Hand(c.left)) << "the hand is the prop's hover target";
    EXPECT_EQ(Hand(c.left)->nearbyInteractee.Get(), cup);

    // Moved just clear of the hand's box: the very next frame takes the bend back.
    float clear = c.left ? -0.5f + 0.25f + 0.01f : 0.5f - 0.25f - 0.01f;
    // The cup is 0.5 wide, so its centre stops 0.25 plus a 0.01 gap from the hand's inner edge.
    // For the left hand that is -0.5 + 0.25 + 0.01 = -0.24, which puts the cup's left edge at
    // -0.49. The pointer is still down from DragTo, so this continues the same drag.
    cup->OnPointerDrag({clear, 1.0f}, 1);
    // The cup trails the pointer, so the frame in which it leaves the box is not fixed. The loop
    // stops on that frame, and the limit of 60 keeps a cup that never leaves from hanging the
    // test.
    for (int i = 0; i < 60 && cup->IsOverlapAABB(*Hand(c.left)); ++i) backend.RunFrame();
    ASSERT_FALSE(cup->IsOverlapAABB(*Hand(c.left)));
    backend.RunFrame();
    EXPECT_EQ(blue.puppet->leftHandOffset, 0.0f);
    EXPECT_EQ(blue.puppet->rightHandOffset, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sides, HandReachTest,
                         ::testing::Values(ReachCase{"left", true, -20.0f, 0.0f},
                                           ReachCase{"right", false, 0.0f, 20.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandTest, AReleasedPropIsHeldAtTheGripInFrontOfTheBody) {
    Start();
    DropAt(cup, Over(true));
    IEHand* hand = blue.left;
    EXPECT_EQ(hand->holdingObject.Get(), cup);
    EXPECT_EQ(cup->Parent(), hand);
    EXPECT_EQ(cup->GetNode()->Parent(), hand->holdingSlot.Get());
    EXPECT_NEAR(cup->LocalPosition().x, 0.3f, 1e-5f);
    EXPECT_NEAR(cup->LocalPosition().y, -0.6f, 1e-5f);
    EXPECT_EQ(cup->LocalPosition().z, 0.0f);
    EXPECT_FALSE(blue.Shown("Body/Hands/Left/Empty State"));
    EXPECT_TRUE(blue.Shown("Body/Hands/Left/Holding State"));
    EXPECT_TRUE(blue.Shown("Body/Hands/Right/Empty State")) << "the other arm is untouched";
    EXPECT_EQ(hand->AudioSourceClip(), CharacterRoom::DROP);
    EXPECT_EQ(journal, (std::vector<std::string>{})) << "the floor was not asked";
    // The interaction line is the last one written, so the placement line counted below must come
    // before it.
    EXPECT_EQ(events.lines.back(), "Interaction: Interactee=Cup, Interactor=Left");
    EXPECT_EQ(Count("Placed_On_Character: Name=Left, Entity=L_Hand, Object=Cup"), 1);
}

// Worked through: grip (0.5, 0.3) minus the prop's own rest point (0.2, -0.1) gives (0.3, 0.4).
// Both values differ from the fixture's defaults, so an ignored rest point or a wrong sign shows
// up.
TEST_F(HandTest, APropsRestPointIsSubtractedFromTheGrip) {
    auto* rest = cup->GetNode()->AddComponent<Core::RestPoint>();
    rest->restPoint = {0.2f, -0.1f};
    blue.right->restPoint = {0.5f, 0.3f};
    Start();
    DropAt(cup, Over(false));
    ASSERT_EQ(cup->Parent(), blue.right);
    EXPECT_NEAR(cup->LocalPosition().x, 0.3f, 1e-5f);
    EXPECT_NEAR(cup->LocalPosition().y, 0.4f, 1e-5f);
    EXPECT_EQ(Count("Placed_On_Character: Name=Right, Entity=R_Hand, Object=Cup"), 1);
}

TEST_F(HandTest, AnOccupiedHandRefusesASecondProp) {
    auto* book = AddProp<IOSimple>("Book", {8, 5, 0});
    Start();
    DropAt(cup, Over(true));
    ASSERT_EQ(blue.left->holdingObject.Get(), cup);
    // Clears what the first drop and start-up may have written, so that the single "floor" entry
    // below can only come from the book.
    journal.clear();
    DropAt(book, Over(true));
    EXPECT_EQ(blue.left->holdingObject.Get(), cup);
    EXPECT_NE(book->Parent(), blue.left);
    EXPECT_EQ(journal, (std::vector<std::string>{"floor"})) << "it fell through to the floor";
    EXPECT_EQ(Count("Placed_On_Character"), 1);
}

TEST_F(HandTest, PickingTheHeldPropUpFreesTheHandAtOnceAndItCanBeTakenAgain) {
    Start();
    DropAt(cup, Over(true));
    // No frame runs between this press and the checks, so the hand has to be freed inside the
    // pointer call itself. Pointer 2 is used because pointer 1 made the earlier drop.
    cup->OnPointerDown(Centre(cup), 2);
    EXPECT_FALSE(blue.left->IsOccupied());
    EXPECT_TRUE(blue.Shown("Body/Hands/Left/Empty State"));
    EXPECT_FALSE(blue.Shown("Body/Hands/Left/Holding State"));
    cup->OnPointerUp(Centre(cup), 2);
    backend.RunSeconds(0.5f);
    EXPECT_EQ(blue.left->holdingObject.Get(), cup) << "let go where it was, the hand takes it back";
    EXPECT_EQ(Count("Placed_On_Character"), 2);
}

TEST_F(HandTest, TheHeldPropTravelsWithTheCharacter) {
    Start();
    DropAt(cup, Over(true));
    Vector3 offset = cup->Position() - blue.node->Position();
    DragTo(blue.character, {5, 2}, 3, 60);
    backend.RunFrames(60);
    Vector3 now = cup->Position() - blue.node->Position();
    EXPECT_NEAR(now.x, offset.x, 1e-4f);
    EXPECT_NEAR(now.y, offset.y, 1e-4f);
    EXPECT_TRUE(blue.left->IsOccupied());
}

// Without a Slot node in the layout, the hand makes one under Holding State, which starts
// inactive. A prop parented there while the arm is still hidden would become inactive too and drop
// out of the room, so the arm has to be shown first. The log count and the room lookup below check
// that it was.
TEST(HandWithoutSlot, MakesASlotUnderTheHoldingArmAndTakesPropsIntoItWithoutLosingThem) {
    CharacterRoom r;
    Monster m = r.AddCharacter("Blue", {0, 0, 0}, {.slots = false});
    auto* cup = r.AddProp<IOSimple>("Cup", {-8, 5, 0});
    r.Start();
    engine::Node* slot = m.left->holdingSlot.Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Name(), "Slot");
    EXPECT_EQ(slot->Parent(), m.Find("Body/Hands/Left/Holding State"));
    EXPECT_EQ(slot->Position(), Vector3(0, 0, 0)) << "where it was made";

    r.DropAt(cup, {-1, 1});
    ASSERT_EQ(m.left->holdingObject.Get(), cup);
    EXPECT_TRUE(cup->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(r.log.Count("UnRegistered Cup"), 0u) << "it never passed through the hidden arm";
    EXPECT_EQ(r.room->GetIEntityByInstanceId(cup->GetInstanceID()), cup) << "still one of the room's";
    EXPECT_NEAR(cup->LocalPosition().x, 0.3f, 1e-5f) << "and its glide ran to the end";
    EXPECT_NEAR(cup->LocalPosition().y, -0.6f, 1e-5f);
}

// No pointer is involved: Start() alone must make the hand take the badge. The slot is at (1,
// 1.5), so the badge's node is at (0.7, 0.9) and its box spans x 0.5 .. 0.9, y 0.9 .. 1.3, within
// the right hand's box.
TEST_F(HandTest, APropAuthoredInAHandIsTakenByItWhenTheRoomSettles) {
    engine::Node* slot = blue.Find("Body/Hands/Right/Slot");
    engine::Node* node = Boxed(slot, "Badge", {-0.3f, -0.6f, 0}, {0.4f, 0.4f}, {0, 0.2f});
    auto* badge = node->AddComponent<IOSimple>();
    Start();
    EXPECT_EQ(room->GetIEntityByInstanceId(badge->GetInstanceID()), badge);
    EXPECT_EQ(blue.right->holdingObject.Get(), badge);
    EXPECT_TRUE(blue.Shown("Body/Hands/Right/Holding State"));
}

}  // namespace
