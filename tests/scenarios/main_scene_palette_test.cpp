// The play screen's character palette, played through the pointer on the real content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/character_lock.h"
#include "characters/i_e_hand.h"
#include "characters/i_o_character.h"
#include "main_scene_fixture.h"

namespace {

using Core::Enitites::IObject;
using engine::Vector2;
using scenario_testing::MainScene;

// Adds nothing to MainScene; it gives the palette tests a suite name of their own.
class MainScenePaletteTest : public MainScene {};

// Checks the state that SetUp() leaves, before a finger has touched anything. The view is 1080 /
// 108 = 10 units high, so CameraY() - 5 in these tests is its lower edge.
TEST_F(MainScenePaletteTest, OpensOnTheFrontOfficeWithTheNineMonstersHiddenInTheStrip) {
    EXPECT_EQ(Current(), Room("Front Office"));
    for (const char* name : {"Jail", "Break Room", "Photo Room", "Garage"})
        EXPECT_FALSE(Room(name)->GetNode()->ActiveInHierarchy()) << name;
    EXPECT_EQ(palette->GetISystem(), Room("Front Office"));
    EXPECT_FALSE(palette->IsShowing());
    std::vector<std::string> names;
    // The order matters as well as the names, because Entry(i) and the drop slots count along this
    // list.
    for (const auto& ref : palette->List()) names.push_back(ref->GetNode()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Yellow Monster", "Red Monster 2", "Red Monster 1", "Purple Monster",
                                               "Pink Monster", "Jailer Monster", "Green Monster", "Dark Pink Monster",
                                               "Blue Monster"}));
    // The strip is out of sight; its button is not.
    EXPECT_LT(Entry(0)->TouchCollider()->Bounds().max.y, CameraY() - 5.0f);
    // In pixels, unlike the strip's bounds above: the button must lie within the left 400 of the
    // 1920.
    Vector2 button = ButtonCentre(palette->toggleButton->FindChild("Button"));
    EXPECT_GT(button.y, 0.0f);
    EXPECT_LT(button.x, 400.0f);
    EXPECT_NE(Find("Front Office", "Room Arrows/Arrow Right"), nullptr);
    // The Front Office is the first room of the row, so it has no left arrow. FindPath() is called
    // directly because Find() reports a missing node as a failure.
    EXPECT_EQ(Current()->GetNode()->FindPath("Room Arrows/Arrow Left"), nullptr);
}

TEST_F(MainScenePaletteTest, TheToggleButtonSlidesTheStripInAndOutAndMovesTheCamera) {
    TapToggle();
    EXPECT_TRUE(palette->IsShowing());
    EXPECT_FLOAT_EQ(CameraY(), palette->showPositionCamera);
    // The top of the first monster has to lie between the lower edge of the view and its middle:
    // shown, but leaving the upper half to the room.
    const float top = Entry(0)->TouchCollider()->Bounds().max.y;
    EXPECT_GT(top, CameraY() - 5.0f);  // in view now
    EXPECT_LT(top, CameraY());
    TapToggle();
    EXPECT_FALSE(palette->IsShowing());
    EXPECT_FLOAT_EQ(CameraY(), 0.0f);
}

TEST_F(MainScenePaletteTest, AMonsterPulledOutIntoTheFrontOfficeStaysThereAndGoesBackWhenDroppedOnTheStrip) {
    TapToggle();
    const size_t index = MiddleEntry();
    IObject* monster = Entry(index);
    const std::string name = monster->GetNode()->Name();
    const Vector2 from = OnEntry(index);
    // Drops the events of opening the strip, so that the first entry below is the first event of
    // the pull.
    analytics.clear();
    // Straight up, away from the strip, which takes a monster out; a pull along the strip scrolls
    // it instead. DragFinger() does not lift the finger, so the monster is still held in the
    // checks that follow, and it has already left the list.
    DragFinger(from, {from.x, from.y + 5.0f});
    EXPECT_TRUE(monster->IsSelected());
    EXPECT_EQ(palette->List().size(), 8u);
    ASSERT_GE(analytics.size(), 2u);
    EXPECT_EQ(analytics[0], "Picked From Palette");
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "Character_Selected"), analytics.end());
    Up(0, {from.x, from.y + 5.0f});
    backend.RunSeconds(2.0f);
    auto* frontOffice = Room("Front Office");
    EXPECT_FALSE(monster->IsSelected());
    EXPECT_EQ(monster->GetISystem(), frontOffice);
    // The room must know the monster by its id, besides the monster naming the room as its own.
    EXPECT_EQ(frontOffice->GetIEntityByInstanceId(monster->GetInstanceID()), monster);
    EXPECT_EQ(palette->List().size(), 8u);

    // Back onto the strip, between two monsters.
    const Vector2 body{monster->Position().x, monster->Position().y + 1.0f};
    // Halfway between entries 3 and 4 of the eight that are left. The monster goes in at index 4,
    // and the old entries 4 to 7 become 5 to 8.
    const Vector2 slot{(Entry(3)->Position().x + Entry(4)->Position().x) * 0.5f, OnEntry(3).y};
    DragFinger(body, slot, 20, 40);
    Up(0, slot);
    backend.RunSeconds(1.0f);
    EXPECT_EQ(palette->List().size(), 9u);
    EXPECT_EQ(Entry(4), monster) << name;
    // A monster in the strip belongs to no room, so both links have to be cut again.
    EXPECT_EQ(monster->GetISystem(), nullptr);
    EXPECT_EQ(frontOffice->GetIEntityByInstanceId(monster->GetInstanceID()), nullptr);
}

TEST_F(MainScenePaletteTest, APropHeldOverAMonstersHandStaysInTheRoomWhenAnotherFingerPutsTheMonsterBack) {
    TapToggle();
    const size_t index = MiddleEntry();
    IObject* monster = Entry(index);
    const Vector2 from = OnEntry(index);
    DragFinger(from, {from.x, from.y + 5.0f});
    Up(0, {from.x, from.y + 5.0f});
    backend.RunSeconds(2.0f);
    auto* frontOffice = Room("Front Office");
    ASSERT_EQ(monster->GetISystem(), frontOffice);
    auto* hand = monster->GetNode()->FindPath("Body/Hands/Left")->GetComponent<Core::Enitites::Character::IEHand>();
    ASSERT_NE(hand, nullptr);

    // Finger 0 carries the monster back over the strip and holds it there.
    const Vector2 body{monster->Position().x, monster->Position().y + 1.0f};
    // The monster is only held over this slot here; finger 0 lets go at the very end.
    const Vector2 slot{(Entry(3)->Position().x + Entry(4)->Position().x) * 0.5f, OnEntry(3).y};
    DragFinger(body, slot, 20, 40);
    ASSERT_TRUE(monster->IsSelected());

    // Finger 1 brings a prop in sight that a hand takes over the monster's hand.
    const float camX = CameraX();
    // Looks for a prop that can be dragged, is held by nothing, is no character and is accepted by
    // this hand. The view is about 17.8 units wide, so a prop within 6 of the camera is well in
    // sight and finger 1 can reach it.
    IObject* prop = nullptr;
    for (const auto& [key, ref] : frontOffice->iObjects) {
        IObject* object = ref.Get();
        if (!object || object->IsStatic() || object->Parent() || object == monster ||
            dynamic_cast<Core::Enitites::Character::IOCharacter*>(object) ||
            !object->onReleaseFilter.IsMatch(hand->id) || std::abs(object->Position().x - camX) > 6.0f) {
            continue;
        }
        prop = object;
        break;
    }
    ASSERT_NE(prop, nullptr);
    const engine::Rect box = prop->TouchCollider()->Bounds();
    const Vector2 grip{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f};
    const engine::Rect handBox = hand->MainCollider()->Bounds();
    const Vector2 overHand{(handBox.min.x + handBox.max.x) * 0.5f, (handBox.min.y + handBox.max.y) * 0.5f};
    // Finger 1 works while finger 0 still holds the monster, so two drags run side by side from
    // here on.
    Down(1, grip);
    backend.RunFrame();
    for (int i = 1; i <= 15; ++i) {
        Move(1, grip + (overHand - grip) * (static_cast<float>(i) / 15.0f));
        backend.RunFrame();
    }
    // A few frames at rest let the hand become the prop's hover target, without which the release
    // would test nothing.
    backend.RunFrames(5);
    ASSERT_TRUE(prop->IsSelected());
    ASSERT_EQ(prop->HoverInteractor(), hand);

    // Both let go in one frame: the monster goes into the strip first, and the prop's
    // hover target is a hand that has just left the room.
    Up(0, slot);
    // No frame runs between the two releases, so both are handled together. A frame in between
    // would let the prop notice that the hand is gone.
    Up(1, overHand);
    backend.RunSeconds(1.5f);
    ASSERT_EQ(monster->GetISystem(), nullptr) << "in the strip";
    EXPECT_NE(prop->Parent(), hand) << "the hand has left the room";
    EXPECT_EQ(hand->holdingObject.Get(), nullptr);
    // If the hand had taken the prop, the prop would have gone into the strip with the monster and
    // out of the room's register.
    EXPECT_FALSE(prop->GetNode()->IsChildOf(palette->contents.Get()));
    EXPECT_EQ(prop->GetISystem(), frontOffice);
    EXPECT_EQ(frontOffice->GetIEntityByInstanceId(prop->GetInstanceID()), prop);
}

TEST_F(MainScenePaletteTest, AFingerAlongTheStripScrollsItAndItEasesBackInsideItsLimits) {
    TapToggle();
    const Vector2 from = OnEntry(MiddleEntry());
    // Nearly level, 12 units left against 0.2 down, so it counts as scrolling and no monster is
    // pulled out. The strip may be drawn past its limit while the finger holds it.
    DragFinger(from, {from.x - 12.0f, from.y - 0.2f}, 20, 10);
    EXPECT_LT(palette->contents->LocalPosition().x, -9.0f);
    Up(0, {from.x - 12.0f, from.y - 0.2f});
    backend.RunSeconds(2.0f);
    EXPECT_NEAR(palette->contents->LocalPosition().x, palette->LeftLimitSoft(), 1e-3f);
    // Keeps the check above honest: with a limit of 0, a strip that had gone back to its start
    // would pass too.
    EXPECT_LT(palette->LeftLimitSoft(), 0.0f);
    EXPECT_EQ(palette->List().size(), 9u);
}

TEST_F(MainScenePaletteTest, ALockedSlotStaysInTheStripAndATapAsksToUnlockIt) {
    TapToggle();
    const size_t index = MiddleEntry();
    IObject* monster = Entry(index);
    // The lock is put on at run time, so one slot is locked while the other monsters stay free.
    auto* lock = monster->GetNode()->AddComponent<Core::Enitites::Character::CharacterLock>();
    const Vector2 from = OnEntry(index);
    // The same pull that takes out an unlocked monster; here the count stays at nine and no
    // unlocking is asked for.
    DragFinger(from, {from.x, from.y + 5.0f});
    Up(0, {from.x, from.y + 5.0f});
    backend.RunSeconds(1.0f);
    EXPECT_EQ(palette->List().size(), 9u);
    EXPECT_EQ(monster->GetISystem(), nullptr);
    EXPECT_EQ(lock->UnlockRequests(), 0);

    // The index still holds, as the monster never left its slot.
    Tap(OnEntry(index));
    EXPECT_EQ(lock->UnlockRequests(), 1);
    EXPECT_NE(engine.ActiveScene().FindRoot("Parental Gate"), nullptr);
    EXPECT_EQ(palette->List().size(), 9u);
}

TEST_F(MainScenePaletteTest, ATapOnEmptyRoomSpaceHidesTheShownStrip) {
    TapToggle();
    // 3.5 units above the middle, in the upper part of the view and clear of the strip at the
    // bottom.
    Tap({CameraX(), CameraY() + 3.5f});
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(palette->IsShowing());
    EXPECT_FLOAT_EQ(CameraY(), 0.0f);
}

}  // namespace
