/*
 * Plays touches on the Blue Monster in the front office and checks what its hand, mouth, head and
 * eyes do with things dropped on them. SetUp scrolls the room to the monster; the tests then move
 * fingers through the fixture's helpers, which also run the frames, and read back parents, node
 * states and positions. Drag leaves the finger down, so a check between Drag and Up sees the held
 * state, while one after Up needs frames run first for the release to take effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "characters/i_e_eyes.h"
#include "characters/i_e_hand.h"
#include "characters/i_e_head.h"
#include "characters/i_e_mouth.h"
#include "characters/i_o_character.h"
#include "framework/state_management/state_manager.h"
#include "front_office_fixture.h"
#include "platform/engine/data/document.h"
#include "platform/engine/drawing/sprite_renderer.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using namespace Core::Enitites::Character;
using engine::Vector2;
using engine::Vector3;

/// The front office scrolled to its right end, where the Blue Monster stands with a hat,
/// glasses and a cookie on the floor beside it.
class FrontOfficeCharacters : public scenario_testing::FrontOffice {
protected:
    IOCharacter* blue = nullptr;
    IEHand* leftHand = nullptr;

    void SetUp() override {
        FrontOffice::SetUp();
        blue = dynamic_cast<IOCharacter*>(Prop("Blue Monster"));
        ASSERT_NE(blue, nullptr);
        leftHand = Entity<IEHand>("Blue Monster/Body/Hands/Left");
        ASSERT_NE(leftHand, nullptr);
        // The camera can go no further right than 21 - 8.89 = 12.11, so asking for 14 from x = 0
        // ends against that limit.
        ScrollBy(14);
        ASSERT_NEAR(CameraX(), ROOM_RIGHT - HALF_VIEW, 1e-2f);
        // Events from loading and scrolling are dropped, so Count sees only what happens after
        // SetUp.
        analytics.clear();
    }

    engine::Node* Part(const std::string& path) { return blue->GetNode()->FindPath(path); }
    int Count(const char* event) const { return static_cast<int>(std::count(analytics.begin(), analytics.end(), event)); }

    /// Brings the mug from its shelf at the room's other end the way a child would: held at
    /// the screen's right edge until the room has scrolled, then over to `to` and let go.
    void FetchMug(Vector2 to) {
        // The camera's whole range is 2 x 12.11 = 24.22 units, so -30 reaches the left limit from
        // anywhere.
        ScrollBy(-30);
        IObject* mug = Prop("Mug");
        Vector2 from = Centre(mug);
        Down(0, from);
        backend.RunFrame();
        Vector2 edge{1920 * 0.97f, Screen(from).y};
        for (int i = 1; i <= 10; ++i) {
            // These moves are given in screen pixels because the room scrolls under the finger;
            // Move would convert a world point through a camera that is shifting.
            backend.PointerMove(0, Screen(from) + (edge - Screen(from)) * (i / 10.0f));
            backend.RunFrame();
        }
        backend.RunSeconds(4.0f);
        ASSERT_NEAR(CameraX(), ROOM_RIGHT - HALF_VIEW, 1e-2f);
        // The camera has moved while the finger stayed on one pixel, so its world position is
        // worked out afresh: pixel 1862.4 is 8.36 units right of the view's centre, about x =
        // 20.47.
        Vector2 start = room->Camera()->ScreenToWorldPoint({edge.x, edge.y, 0}).XY();
        for (int i = 1; i <= 12; ++i) {
            Move(0, start + (to - start) * (i / 12.0f));
            backend.RunFrame();
        }
        backend.RunFrames(30);
        Up(0, to);
        backend.RunSeconds(1.0f);
    }
};

TEST_F(FrontOfficeCharacters, TheMonstersStandOnTheFloorWithTheirPartsInTheRoom) {
    for (const char* name : {"Blue Monster", "Pink Monster"}) {
        auto* character = dynamic_cast<IOCharacter*>(Prop(name));
        ASSERT_NE(character, nullptr) << name;
        EXPECT_EQ(character->GetNode()->Parent(), room->GetNode()) << name << " rests on the floor";
        EXPECT_NEAR(character->Position().z, MainGround()->GetZOrder(character->Bottom()), 1e-4f) << name;
        EXPECT_EQ(character->ChildEntities().size(), 3u) << name;
    }
    for (const char* path : {"Body/Hands/Left", "Body/Hands/Right", "Body/Head", "Body/Head/Face/Eyes",
                             "Body/Head/Face/Mouth"}) {
        auto* part = Part(path)->GetComponent<IEntity>();
        // A part nested inside the monster must still be found by the room through its instance
        // ID, and as the same object.
        EXPECT_EQ(room->GetIEntityByInstanceId(part->GetInstanceID()), part) << path;
    }
    EXPECT_FALSE(Part("Body/Head/Face/Mouth/Eating Animation")->ActiveSelf());
}

TEST_F(FrontOfficeCharacters, AMugPutInAHandIsCarriedAlongWithTheMonster) {
    FetchMug(Centre(leftHand));
    IObject* mug = Prop("Mug");
    // An ASSERT that fails inside FetchMug returns only from that helper, so the test checks here
    // that the mug did arrive.
    ASSERT_EQ(mug->Parent(), leftHand);
    EXPECT_EQ(leftHand->holdingObject.Get(), mug);
    EXPECT_TRUE(Part("Body/Hands/Left/Holding State")->ActiveSelf());
    EXPECT_FALSE(Part("Body/Hands/Left/Empty State")->ActiveSelf());
    EXPECT_EQ(Count("Placed_On_Character"), 1);

    // The mug's offset from the monster is taken before the carry and compared afterwards in x and
    // y, so the mug must keep its place in the hand.
    Vector3 grip = mug->Position() - blue->Position();
    Drag(0, blue, {10.5f, -2.0f});
    EXPECT_EQ(mug->Parent(), leftHand) << "still held while the monster is carried";
    Up(0, {10.5f, -2.0f});
    backend.RunSeconds(1.5f);
    EXPECT_NEAR(Centre(blue).x, 10.5f, 0.1f);
    Vector3 now = mug->Position() - blue->Position();
    EXPECT_NEAR(now.x, grip.x, 1e-3f);
    EXPECT_NEAR(now.y, grip.y, 1e-3f);
    EXPECT_EQ(Count("Character_Selected"), 1);
}

TEST_F(FrontOfficeCharacters, TheHeldMugIsTakenBackByAnotherFinger) {
    FetchMug(Centre(leftHand));
    IObject* mug = Prop("Mug");
    ASSERT_EQ(mug->Parent(), leftHand);
    Drag(1, mug, {11.5f, -4.2f});
    // Checked while finger 1 is still down, so the hand must be freed by the pick and not by the
    // later drop.
    EXPECT_FALSE(leftHand->IsOccupied()) << "free the moment it was picked";
    EXPECT_TRUE(Part("Body/Hands/Left/Empty State")->ActiveSelf());
    EXPECT_FALSE(Part("Body/Hands/Left/Holding State")->ActiveSelf());
    Up(1, {11.5f, -4.2f});
    backend.RunSeconds(1.0f);
    EXPECT_EQ(mug->Parent(), nullptr);
    EXPECT_NEAR(Centre(mug).x, 11.5f, 0.05f);
    EXPECT_NE(blue->Position().x, 11.5f);
}

TEST_F(FrontOfficeCharacters, TheCookieFedToTheMouthIsEaten) {
    auto* mouth = Entity<IEMouth>("Blue Monster/Body/Head/Face/Mouth");
    IObject* cookie = Prop("Cookie");
    Vector2 at = Centre(mouth);
    Drag(0, cookie, at);
    EXPECT_TRUE(Part("Body/Head/Face/Mouth/Open State")->ActiveSelf()) << "the mouth opens for it";
    // Clearing just before the release limits the warning count to the release and the one frame
    // after it.
    log.Clear();
    Up(0, at);
    backend.RunFrame();
    EXPECT_FALSE(cookie->GetNode()->ActiveSelf()) << "eaten";
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0u) << "an eaten cookie makes no sound of its own";
    EXPECT_TRUE(Part("Body/Head/Face/Mouth/Eating Animation")->ActiveSelf());
    EXPECT_EQ(mouth->AudioSourceClip(), "Audio/eating");
    backend.RunSeconds(1.2f);
    EXPECT_FALSE(Part("Body/Head/Face/Mouth/Eating Animation")->ActiveSelf());
    EXPECT_FALSE(Part("Body/Head/Face/Mouth/Open State")->ActiveSelf()) << "and shut again";
}

TEST_F(FrontOfficeCharacters, AHatGoesOnTheHeadAndGlassesOnTheEyesTwoPairsAtOnePlace) {
    auto* head = Entity<IEHead>("Blue Monster/Body/Head");
    auto* eyes = Entity<IEEyes>("Blue Monster/Body/Head/Face/Eyes");
    IObject* hat = Prop("Police Hat");
    IObject* glasses = Prop("Round Glasses");
    engine::Node* copy = engine::Documents(engine).Clone(*glasses->GetNode(), room->GetNode());
    ASSERT_NE(copy, nullptr);
    // Prop returns the first object with a matching name, so the copy needs a name of its own to
    // be reached.
    copy->SetName("Second Glasses");
    copy->SetPosition({12.5f, -4.4f, glasses->Position().z});
    backend.RunFrame();
    IObject* second = Prop("Second Glasses");

    Carry(hat, Centre(head));
    Carry(glasses, Centre(eyes));
    Carry(second, Centre(eyes));
    EXPECT_EQ(hat->Parent(), head);
    EXPECT_EQ(hat->LocalPosition(), head->hatRestPoint);
    EXPECT_EQ(hat->GetNode()->GetComponent<engine::SpriteRenderer>()->sortingOrder, 50);
    for (IObject* pair : {glasses, second}) {
        // Both pairs must share one parent and one rest point: the second is not refused and does
        // not push the first off.
        EXPECT_EQ(pair->Parent(), eyes) << pair->GetNode()->Name();
        EXPECT_EQ(pair->LocalPosition(), eyes->spectRestPoint) << pair->GetNode()->Name();
        EXPECT_EQ(pair->GetNode()->GetComponent<engine::SpriteRenderer>()->sortingOrder, 49);
    }

    Carry(hat, {17.0f, -4.2f});
    EXPECT_EQ(hat->Parent(), nullptr);
    EXPECT_EQ(hat->GetNode()->GetComponent<engine::SpriteRenderer>()->sortingOrder, 0) << "off the head";
}

TEST_F(FrontOfficeCharacters, OneFingerCarriesTheMonsterWhileAnotherPutsTheMugInItsHand) {
    FetchMug({11.5f, -4.2f});
    IObject* mug = Prop("Mug");
    ASSERT_EQ(mug->Parent(), nullptr);

    Drag(0, blue, Centre(blue) + Vector2{-1.0f, 1.0f});
    ASSERT_TRUE(blue->IsSelected());
    // Finger 0 still holds the monster up, so the hand has moved with it; its centre is read now,
    // not before that drag.
    Drag(1, mug, Centre(leftHand));
    Up(1, Centre(leftHand));
    backend.RunSeconds(0.5f);
    EXPECT_TRUE(blue->IsSelected()) << "the first finger still holds the monster";
    ASSERT_EQ(mug->Parent(), leftHand);

    Vector3 grip = mug->Position() - blue->Position();
    // Finger 0 took the monster by its centre, so the current centre serves as the finger's
    // position. The first drag went (-1, 1) and this one adds (3, -1), which brings the monster 2
    // units right of where it started, at its old height.
    Vector2 finger = Centre(blue);
    for (int i = 1; i <= 12; ++i) {
        Move(0, finger + Vector2{3.0f, -1.0f} * (i / 12.0f));
        backend.RunFrame();
    }
    Up(0, finger + Vector2{3.0f, -1.0f});
    backend.RunSeconds(1.5f);
    EXPECT_FALSE(blue->IsSelected());
    EXPECT_EQ(mug->Parent(), leftHand);
    Vector3 now = mug->Position() - blue->Position();
    EXPECT_NEAR(now.x, grip.x, 1e-3f);
    EXPECT_NEAR(now.y, grip.y, 1e-3f);
    EXPECT_NEAR(blue->Position().z, MainGround()->GetZOrder(blue->Bottom()), 1e-4f) << "back on the floor";
    EXPECT_EQ(blue->stateManager->currentStateIndex, IOCharacter::STATE_DEFAULT);
}

}  // namespace
