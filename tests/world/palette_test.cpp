/*
 * Drives a strip of characters through joining a room, layout, scrolling, giving a character to
 * the room and taking it back, showing and hiding, and a move to another room. Tests offer
 * templates first and then call Join, since the copies are made when the palette first enters a
 * room. Some send fingers through the input backend and run frames; others call the pointer
 * methods directly and look at who is returned as the taker of the finger. Expected positions
 * follow from entries 3 apart and a view 20 wide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/case_name.h"
#include "tests/world/palette_fixture.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using engine::Vector2;
using engine::Vector3;
using world_testing::CountingLock;
using world_testing::PaletteRoom;
using world_testing::StripCharacter;

// --- joining a room -----------------------------------------------------------------------

class PaletteJoinTest : public PaletteRoom {};

// The copies come out last template first, so C2 is entry 0. Each is initialised once, yet stays
// without a system and outside the room's tables; the palette itself is what gets registered.
TEST_F(PaletteJoinTest, TheFirstRoomMakesTheCopiesInReverseOrderOnceAndKeepsThemOutOfItsTables) {
    Offer(3);
    Join();
    EXPECT_TRUE(palette->IsInitialized());
    EXPECT_EQ(palette->id, Core::ID::PALETTE);
    EXPECT_TRUE(palette->IsStatic());
    EXPECT_EQ(Names(), (std::vector<std::string>{"C2", "C1", "C0"}));
    for (size_t i = 0; i < 3; ++i) {
        auto* copy = dynamic_cast<StripCharacter*>(Entry(i));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->inits, 1) << i;
        EXPECT_EQ(copy->GetISystem(), nullptr) << i;
        EXPECT_FALSE(Registered(copy)) << i;
        EXPECT_EQ(room->iObjects.count(copy->GetTouchableInstanceID()), 0u) << i;
        EXPECT_EQ(copy->GetNode()->Parent(), contentsNode) << i;
        // The two parents differ: the node hangs under the contents node that scrolls, while the
        // entity parent is the palette.
        EXPECT_EQ(copy->Parent(), palette) << i;
    }
    EXPECT_EQ(paletteNode->Parent(), room->Camera()->GetNode());
    EXPECT_EQ(room->palette.Get(), palette);
    EXPECT_TRUE(Registered(palette));

    palette->prefabs.push_back(Template("Late"));
    palette->Init();
    EXPECT_EQ(palette->List().size(), 3u);  // Init runs once in the whole game
}

TEST_F(PaletteJoinTest, SizesItsBoxesToTheViewAndPutsTheToggleButtonNearTheLeftEdge) {
    Offer(2);
    Join();
    EXPECT_FLOAT_EQ(palette->MainCollider()->Size().x, VIEW_WIDTH);
    EXPECT_FLOAT_EQ(palette->MainCollider()->Size().y, 4.0f);
    EXPECT_FLOAT_EQ(palette->TouchCollider()->Size().x, VIEW_WIDTH);
    EXPECT_FLOAT_EQ(palette->TouchCollider()->Size().y, 4.0f);
    EXPECT_EQ(palette->toggleButton.Get(), buttonNode);
    // The button sits 2.5 in from the left edge of the view, at -10 + 2.5 = -7.5; y and z keep
    // their authored values.
    EXPECT_FLOAT_EQ(buttonNode->LocalPosition().x, -VIEW_WIDTH / 2 + 2.5f);
    EXPECT_FLOAT_EQ(buttonNode->LocalPosition().y, 2.5f);
    EXPECT_FLOAT_EQ(buttonNode->LocalPosition().z, -1.0f);
}

// Strip/Nobody has no file and Plain has no components, so neither yields an object. Copies are
// made from the back of the list, so A comes after both failures and still gets its entry.
TEST_F(PaletteJoinTest, ATemplateThatIsMissingOrNotAnObjectIsLeftOutWithALogLine) {
    palette->prefabs = {Template("A"), "Strip/Nobody"};
    std::ofstream(folder / "Strip" / "Plain.json") << R"({"name": "Plain"})";
    palette->prefabs.push_back("Strip/Plain");
    Join();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(log.Contains("Strip/Plain"));
}

// --- layout and limits --------------------------------------------------------------------

struct LayoutCase {
    std::string name;
    int count;
    std::vector<float> slots;  // left to right
    // The hard limit is half the strip, 10 * 3 / 2 = 15 for ten characters. The soft ones are what
    // is left of it beyond half the view, 15 - 10 = 5, or 0 when the strip fits, as three
    // characters at 4.5 do.
    float hard, softLeft, softRight;
};

class PaletteLayoutTest : public PaletteRoom, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PaletteLayoutTest, SlotsAndLimitsFollowTheNumberOfCharacters) {
    const LayoutCase& c = GetParam();
    Offer(c.count);
    Join();
    ASSERT_EQ(palette->List().size(), static_cast<size_t>(c.count));
    for (size_t i = 0; i < c.slots.size(); ++i) EXPECT_NEAR(Entry(i)->LocalPosition().x, c.slots[i], 1e-4f) << i;
    for (size_t i = 0; i < palette->List().size(); ++i) {
        EXPECT_FLOAT_EQ(Entry(i)->LocalPosition().y, 0.0f);
        // Entry i sits in the middle of its slot of 3, hence the 1.5: three characters start at
        // -4.5 + 1.5 = -3.
        EXPECT_NEAR(Entry(i)->LocalPosition().x, -c.hard + 1.5f + 3.0f * static_cast<float>(i), 1e-4f);
    }
    EXPECT_FLOAT_EQ(palette->LeftLimit(), -c.hard);
    EXPECT_FLOAT_EQ(palette->RightLimit(), c.hard);
    EXPECT_FLOAT_EQ(palette->LeftLimitSoft(), c.softLeft);
    EXPECT_FLOAT_EQ(palette->RightLimitSoft(), c.softRight);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaletteLayoutTest,
                         ::testing::Values(LayoutCase{"three_fit_centred", 3, {-3, 0, 3}, 4.5f, 0, 0},
                                           LayoutCase{"ten_overflow_the_view", 10, {}, 15, -5, 5},
                                           LayoutCase{"seven_just_overflow", 7, {}, 10.5f, -0.5f, 0.5f},
                                           LayoutCase{"none", 0, {}, 0, 0, 0}),
                         tests::CaseName{});

// --- scrolling ----------------------------------------------------------------------------

class PaletteScrollTest : public PaletteRoom {
protected:
    /// A finger down at `from`, then one drag event a frame at each of `xs` (same y).
    void Swipe(int finger, Vector2 from, const std::vector<float>& xs) {
        // A frame runs after the press and after each move, so they arrive as separate events and
        // the last step is the distance between the final two points.
        Down(finger, from);
        backend.RunFrame();
        for (float x : xs) {
            Move(finger, {x, from.y});
            backend.RunFrame();
        }
    }
};

TEST_F(PaletteScrollTest, AShortStripCannotBeScrolledAwayFromTheCentre) {
    Offer(3);
    Join();
    // The finger goes down on the middle character but stays level, so the strip scrolls and
    // nothing is pulled out. Repeating 6 makes the last step 0, which leaves no fling at release.
    Swipe(0, {0, -2}, {2, 4, 6, 6});
    EXPECT_NEAR(ContentsX(), 4.5f, 1e-3f);  // with the finger up to the hard limit
    Up(0, {6, -2});
    backend.RunSeconds(2.0f);
    EXPECT_NEAR(ContentsX(), 0.0f, 1e-3f);
    EXPECT_EQ(palette->List().size(), 3u);
}

TEST_F(PaletteScrollTest, ALongStripFollowsTheFingerToTheHardLimitAndEasesBackInsideTheSoftOne) {
    Offer(10);
    Join();
    Swipe(0, {-8, -2}, {-5, -2, 1, 4, 4});
    EXPECT_NEAR(ContentsX(), 12.0f, 1e-3f);
    Move(0, {12, -2});
    backend.RunFrame();
    EXPECT_NEAR(ContentsX(), 15.0f, 1e-3f);  // 20 units of finger, held at the hard limit
    Move(0, {12, -2});
    backend.RunFrame();
    Up(0, {12, -2});
    backend.RunFrame();
    EXPECT_GT(ContentsX(), 5.0f);  // easing back, not jumping
    backend.RunSeconds(2.0f);
    EXPECT_NEAR(ContentsX(), 5.0f, 1e-3f);

    Swipe(1, {4, -2}, {0, -4, -4});
    Up(1, {-4, -2});
    backend.RunSeconds(2.0f);
    EXPECT_NEAR(ContentsX(), -3.0f, 1e-3f);  // inside the soft limits it stays
}

// The last step is -1.6 - (-1.0) = -0.6, so release moves the target by -3 to -4.6. The earlier
// steps of -0.5 do not enter into it, and the soft limit of -5 is not reached.
TEST_F(PaletteScrollTest, AQuickSwipeFlingsTheTargetByFiveTimesTheLastStep) {
    Offer(10);
    Join();
    Swipe(0, {0, -2}, {-0.5f, -1.0f, -1.6f});
    Up(0, {-1.6f, -2});
    backend.RunFrame();
    EXPECT_NEAR(palette->TargetPosition().x, -1.6f + 5 * (-0.6f), 1e-3f);
    backend.RunSeconds(2.0f);
    EXPECT_NEAR(ContentsX(), -4.6f, 1e-3f);
}

// The return value names who takes the finger. A null result for finger 1 in all three calls means
// the palette ignored it, and finger 0 keeps the strip.
TEST_F(PaletteScrollTest, ASecondFingerIsNotTrackedWhileTheFirstScrolls) {
    Offer(10);
    Join();
    EXPECT_EQ(palette->OnPointerDown({0, -2}, 0), palette);
    EXPECT_EQ(palette->OnPointerDown({3, -2}, 1), nullptr);
    EXPECT_EQ(palette->OnPointerDrag({3, -2}, 1), nullptr);
    EXPECT_EQ(palette->OnPointerUp({3, -2}, 1), nullptr);
    EXPECT_EQ(palette->DragPointerId(), 0);
}

// --- pulling a character out ----------------------------------------------------------------

struct PullCase {
    std::string name;
    float up;
    bool pulled;
};

class PalettePullTest : public PaletteRoom, public ::testing::WithParamInterface<PullCase> {};

TEST_P(PalettePullTest, TheCharacterComesOutOnceTheFingerIsHalfAUnitAboveWhereItWentDown) {
    const PullCase& c = GetParam();
    Offer(3);
    Join();
    // Both are read before the drag, because a pull shortens the list and entry 1 is then another
    // character.
    IObject* middle = Entry(1);
    const Vector2 down = On(1);
    ASSERT_EQ(palette->OnPointerDown(down, 0), palette);
    EXPECT_EQ(palette->DragObject(), middle);
    // Returning the character instead of the palette passes the finger on; the palette then
    // forgets its own pointer id.
    IObject* taker = palette->OnPointerDrag({down.x + 0.2f, down.y + c.up}, 0);
    if (c.pulled) {
        EXPECT_EQ(taker, middle);
        EXPECT_EQ(palette->DragPointerId(), IEntity::EMPTY);
        EXPECT_EQ(Names(), (std::vector<std::string>{"C2", "C0"}));
        EXPECT_TRUE(middle->IsSelected());
        EXPECT_EQ(middle->GetISystem(), room);
        EXPECT_TRUE(Registered(middle));
        EXPECT_EQ(middle->GetNode()->Parent(), roomNode);
        EXPECT_EQ(middle->Parent(), nullptr);
        ASSERT_FALSE(analytics.empty());
        EXPECT_EQ(analytics.front(), "Picked From Palette");
    } else {
        EXPECT_EQ(taker, palette);
        EXPECT_EQ(palette->DragPointerId(), 0);
        EXPECT_EQ(palette->List().size(), 3u);
        EXPECT_FALSE(middle->IsSelected());
        // Short of the threshold the move still counts as a drag, which keeps the release from
        // being taken for a tap.
        EXPECT_TRUE(palette->CharSelected().isDragged);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PalettePullTest,
                         ::testing::Values(PullCase{"just_below_the_threshold", 0.49f, false},
                                           PullCase{"at_the_threshold", 0.5f, true},
                                           PullCase{"well_above", 2.0f, true},
                                           PullCase{"downwards", -1.0f, false}),
                         tests::CaseName{});

TEST_F(PalettePullTest, ScrollingFirstThenMovingUpPullsOutTheCharacterFirstTouched) {
    Offer(10);
    Join();
    IObject* touched = Entry(4);
    const Vector2 down = On(4);
    palette->OnPointerDown(down, 0);
    palette->OnPointerDrag({down.x + 2.0f, down.y + 0.1f}, 0);
    palette->OnPointerDrag({down.x + 4.0f, down.y + 0.2f}, 0);
    // The last move rises by 0.4, less than the threshold, yet the finger is 0.6 above where it
    // went down. The height is measured from that first point, and the sideways travel of 4 does
    // not change which character comes out.
    EXPECT_EQ(palette->OnPointerDrag({down.x + 4.0f, down.y + 0.6f}, 0), touched);
}

TEST_F(PalettePullTest, TheNeighboursCloseTheGapInTwentyFrames) {
    Offer(3);
    Join();
    const Vector2 down = On(1);
    palette->OnPointerDown(down, 0);
    palette->OnPointerDrag({down.x, down.y + 1.0f}, 0);
    IObject* left = Entry(0);
    IObject* right = Entry(1);
    // The limits shrink at once to those of two characters, 2 * 3 / 2 = 3, while the entries glide
    // from -3 and 3 to -1.5 and 1.5.
    EXPECT_NEAR(palette->LeftLimit(), -3.0f, 1e-4f);
    backend.RunFrames(10);
    EXPECT_GT(left->LocalPosition().x, -3.0f);
    EXPECT_LT(left->LocalPosition().x, -1.5f);
    backend.RunFrames(12);
    EXPECT_NEAR(left->LocalPosition().x, -1.5f, 1e-4f);
    EXPECT_NEAR(right->LocalPosition().x, 1.5f, 1e-4f);
}

TEST_F(PalettePullTest, AFingerDraggingUpOnTheStripTakesTheCharacterIntoTheRoom) {
    Offer(3);
    Join();
    IObject* middle = Entry(1);
    const Vector2 down = On(1);
    // These moves pass through the input system, which must hand the finger over from the palette
    // to the character when it is pulled out.
    Down(0, down);
    backend.RunFrame();
    for (int i = 1; i <= 12; ++i) {
        Move(0, {down.x, down.y + 0.5f * static_cast<float>(i)});
        backend.RunFrame();
    }
    EXPECT_TRUE(middle->IsSelected());
    EXPECT_EQ(room->InputSystem()->GetPointerEventListener(0), middle);
    backend.RunFrames(40);
    // Clear of the strip's box (top at y -1), so letting go leaves it in the room.
    EXPECT_GT(middle->Position().y, -1.0f);
    Up(0, {down.x, down.y + 6.0f});
    backend.RunSeconds(2.0f);
    EXPECT_FALSE(middle->IsSelected());
    EXPECT_EQ(middle->GetNode()->Parent(), roomNode);
    EXPECT_TRUE(Registered(middle));
    EXPECT_EQ(Names(), (std::vector<std::string>{"C2", "C0"}));
}

// --- locks and taps -------------------------------------------------------------------------

class PaletteLockTest : public PaletteRoom {
protected:
    // Use it for entries made from a locked template; the lock is a component on the character's
    // own node.
    CountingLock* LockOf(size_t i) { return Entry(i)->GetNode()->GetComponent<CountingLock>(); }
};

TEST_F(PaletteLockTest, ALockedCharacterScrollsTheStripInsteadOfComingOut) {
    palette->prefabs = {Template("Free 1"), Template("Locked", true), Template("Free 2")};
    Join();
    ASSERT_EQ(Names()[1], "Locked");
    const Vector2 down = On(1);
    palette->OnPointerDown(down, 0);
    EXPECT_TRUE(palette->CharSelected().IsLocked());
    // Two units up would free an unlocked character; here the palette keeps the finger and
    // scrolls.
    EXPECT_EQ(palette->OnPointerDrag({down.x + 1.0f, down.y + 2.0f}, 0), palette);
    EXPECT_EQ(palette->List().size(), 3u);
    EXPECT_TRUE(palette->CharSelected().isDragged);
    palette->OnPointerUp({down.x + 1.0f, down.y + 2.0f}, 0);
    EXPECT_EQ(LockOf(1)->requests, 0);  // a drag is not a tap
    EXPECT_EQ(palette->CharSelected().Lock(), nullptr);
}

TEST_F(PaletteLockTest, ATapOnALockedCharacterAsksItsLockAndATapOnAFreeOneDoesNothing) {
    palette->prefabs = {Template("Free"), Template("Locked", true)};
    Join();
    ASSERT_EQ(Names(), (std::vector<std::string>{"Locked", "Free"}));
    // Press and release at the same point make a tap. The second tap leaves the count at 1, so
    // touching a free entry does not reach its neighbour's lock.
    Down(0, On(0));
    backend.RunFrame();
    Up(0, On(0));
    backend.RunFrame();
    EXPECT_EQ(LockOf(0)->requests, 1);

    Down(0, On(1));
    backend.RunFrame();
    Up(0, On(1));
    backend.RunFrame();
    EXPECT_EQ(LockOf(0)->requests, 1);
    EXPECT_EQ(palette->List().size(), 2u);
    EXPECT_FALSE(Entry(1)->IsSelected());
}

TEST_F(PaletteLockTest, AnOpenLockLetsTheCharacterOut) {
    palette->prefabs = {Template("Locked", true)};
    Join();
    LockOf(0)->locked = false;
    const Vector2 down = On(0);
    palette->OnPointerDown(down, 0);
    EXPECT_EQ(palette->OnPointerDrag({down.x, down.y + 1.0f}, 0)->GetNode()->Name(), "Locked");
    EXPECT_TRUE(palette->List().empty());
}

// --- dropping a character back --------------------------------------------------------------

class PaletteDropTest : public PaletteRoom {
protected:
    /// A character pulled out of the strip and held at `at` by finger 0.
    IObject* PullOut(size_t i, Vector2 at) {
        // Entry i must be unlocked, or the drag would return the palette itself. The hold lasts
        // until the caller ends it with OnPointerUp or offers the character to the palette.
        const Vector2 down = On(i);
        palette->OnPointerDown(down, 0);
        IObject* character = palette->OnPointerDrag({down.x, down.y + 1.0f}, 0);
        character->GetNode()->SetPosition({at.x, at.y, Core::Systems::InteractiveSystem::DRAG_Z_ORDER});
        return character;
    }
};

TEST_F(PaletteDropTest, ACharacterDroppedOnTheShownStripTakesTheSlotItsXFallsIn) {
    Offer(4);
    Join();
    IObject* character = PullOut(3, {0, 0});
    ASSERT_EQ(Names(), (std::vector<std::string>{"C3", "C2", "C1"}));
    // Lets the three that remain settle at -3, 0 and 3 before the drop is judged against them.
    backend.RunSeconds(1.0f);
    // Between the second (x 0) and the third (x 3) entry.
    Put(character, {1.5f, FEET_Y, Core::Systems::InteractiveSystem::DRAG_Z_ORDER});
    character->OnPointerUp({1.5f, FEET_Y + 1}, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C3", "C2", "C0", "C1"}));
    EXPECT_EQ(character->GetISystem(), nullptr);
    EXPECT_FALSE(Registered(character));
    EXPECT_EQ(character->GetNode()->Parent(), contentsNode);
    EXPECT_EQ(character->Parent(), palette);
    // Four entries again take the slots -4.5, -1.5, 1.5 and 4.5, so index 2 lands on 1.5.
    backend.RunSeconds(1.0f);
    EXPECT_NEAR(character->LocalPosition().x, 1.5f, 1e-4f);
    EXPECT_NEAR(Entry(3)->LocalPosition().x, 4.5f, 1e-4f);
}

TEST_F(PaletteDropTest, ACharacterDroppedRightOfEveryEntryGoesLast) {
    Offer(3);
    Join();
    IObject* character = PullOut(0, {0, 0});
    // x 9 is right of both remaining entries wherever their glide has got to, so no wait is
    // needed.
    Put(character, {9.0f, FEET_Y, Core::Systems::InteractiveSystem::DRAG_Z_ORDER});
    EXPECT_TRUE(palette->OnHandleInteractee(character));
    EXPECT_EQ(Names(), (std::vector<std::string>{"C1", "C0", "C2"}));
}

TEST_F(PaletteDropTest, ACharacterDroppedOnTheHiddenStripFallsToTheFloorBeneath) {
    Offer(3);
    Join();
    IObject* character = PullOut(1, {0, 0});
    palette->TogglePalette(false);
    ASSERT_FALSE(palette->IsShowing());
    // The hidden strip's box, still where the character is let go.
    paletteNode->SetLocalPosition({0, -3, 10});
    Put(character, {0.0f, -4.0f, Core::Systems::InteractiveSystem::DRAG_Z_ORDER});
    // The box does overlap here, so the refusal comes from the hidden state. The release below
    // then goes on to the floor.
    EXPECT_FALSE(palette->OnHandleInteractee(character));
    character->OnPointerUp({0, -3}, 0);
    Settle(character);
    EXPECT_EQ(palette->List().size(), 2u);
    EXPECT_EQ(character->GetNode()->Parent(), roomNode);
    EXPECT_TRUE(Registered(character));
    EXPECT_LE(character->Position().y, -2.0f);  // on the main floor band
}

// --- showing and hiding ----------------------------------------------------------------------

class PaletteToggleTest : public PaletteRoom {};

TEST_F(PaletteToggleTest, ASlideMovesFifteenUnitsASecondAndTakesTheCameraAlong) {
    Offer(2);
    palette->showPositionCamera = -2.0f;
    Join(false);
    ASSERT_FALSE(palette->IsShowing());
    EXPECT_FALSE(palette->TouchCollider()->GetNode()->ActiveSelf());
    EXPECT_EQ(paletteNode->LocalPosition(), Vector3(0, -10, 10));
    EXPECT_FLOAT_EQ(palette->OrigCamPos(), 0.0f);
    palette->TogglePalette(true);
    EXPECT_TRUE(palette->IsShowing());
    EXPECT_TRUE(palette->TouchCollider()->GetNode()->ActiveSelf());
    EXPECT_TRUE(palette->AudioSourceClip() == Core::Enitites::IEPalette::TAP_PALETTE_BUTTON_SOUND);
    // A step is 15 / 60 = 0.25, so y is -9.75 right after the call and -10 + 11 * 0.25 = -7.25 ten
    // frames later.
    const float step = 15.0f * STEP;
    EXPECT_NEAR(paletteNode->LocalPosition().y, -10 + step, 1e-4f);  // the first step at once
    backend.RunFrames(10);
    EXPECT_NEAR(paletteNode->LocalPosition().y, -10 + 11 * step, 1e-3f);
    EXPECT_LT(room->CameraPosition().y, 0.0f);
    backend.RunSeconds(1.0f);
    // The whole way is 7 units, under half a second. The palette hangs from the camera's node, so
    // its local position does not show the camera's own drop to -2.
    EXPECT_EQ(paletteNode->LocalPosition(), Vector3(0, -3, 10));
    EXPECT_FLOAT_EQ(room->CameraPosition().y, -2.0f);

    palette->TogglePalette(false);
    EXPECT_EQ(paletteNode->LocalPosition(), Vector3(0, -10, 10));
    EXPECT_FLOAT_EQ(room->CameraPosition().y, 0.0f);
    EXPECT_FALSE(palette->TouchCollider()->GetNode()->ActiveSelf());
}

TEST_F(PaletteToggleTest, AToggleDuringASlideTurnsBackFromWhereItIs) {
    Offer(1);
    Join(false);
    palette->TogglePalette(true);
    backend.RunFrames(10);
    const float reached = paletteNode->LocalPosition().y;
    // By now y is about -7.25. Had the second toggle started from the shown position, the next
    // frame would be higher than that, not lower.
    palette->TogglePalette(true);
    backend.RunFrame();
    EXPECT_LT(paletteNode->LocalPosition().y, reached);
    backend.RunSeconds(1.0f);
    EXPECT_EQ(paletteNode->LocalPosition(), Vector3(0, -10, 10));
}

TEST_F(PaletteToggleTest, AuthoredShownStillJoinsHiddenSoTheFirstToggleOnlyFlipsTheState) {
    Offer(2);
    // Set before Join, this changes the state but not the place: the first toggle therefore turns
    // it to hidden while the strip is already there, and the second brings it into view.
    palette->isShowing = true;
    Join(false);
    EXPECT_TRUE(palette->IsShowing());
    EXPECT_EQ(paletteNode->LocalPosition(), Vector3(0, -10, 10));
    palette->TogglePalette(true);
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(palette->IsShowing());
    EXPECT_EQ(paletteNode->LocalPosition(), Vector3(0, -10, 10));
    palette->TogglePalette(true);
    backend.RunSeconds(1.0f);
    EXPECT_EQ(paletteNode->LocalPosition(), Vector3(0, -3, 10));
}

TEST_F(PaletteToggleTest, AHiddenStripTakesNoTouches) {
    Offer(3);
    Join(false);
    // Position alone would let the finger hit the strip; the touch collider's node is inactive
    // while hidden.
    paletteNode->SetLocalPosition({0, -3, 10});  // in view, though hidden
    backend.RunFrame();
    Down(0, On(1));
    backend.RunFrame();
    EXPECT_EQ(palette->DragPointerId(), IEntity::EMPTY);
    EXPECT_NE(room->InputSystem()->GetPointerEventListener(0), palette);
    Up(0, On(1));
}

TEST_F(PaletteToggleTest, ATapOnEmptySceneSpaceHidesTheShownStrip) {
    Offer(2);
    Join();
    ASSERT_TRUE(palette->IsShowing());
    Down(0, {3, 3});
    backend.RunFrame();
    Up(0, {3, 3});
    backend.RunFrame();
    EXPECT_FALSE(palette->IsShowing());
}

TEST_F(PaletteToggleTest, TheToggleButtonShowsWhatATapOnItWillDo) {
    // The image has to exist before Join, since its sprite is already set when Join returns.
    engine::Node* imageNode = engine.CreateNode("Button", buttonNode);
    auto* image = imageNode->AddComponent<engine::Image>();
    palette->showButtonSprite = "Sprites/UI/Palette Button";
    palette->hideButtonSprite = "Sprites/UI/Palette Button Close";
    Offer(1);
    Join(false);
    EXPECT_EQ(image->sprite, "Sprites/UI/Palette Button");
    palette->OnToggleButton();
    EXPECT_EQ(image->sprite, "Sprites/UI/Palette Button Close");
}

// --- moving to another room -------------------------------------------------------------------

TEST_F(PaletteToggleTest, AnotherRoomInitializesEachCopyOnceAndKeepsItOutToo) {
    Offer(2);
    Join();
    std::unique_ptr<engine::Node> other = engine.CreateDetachedNode("Other Room");
    other->AddComponent<engine::BoxCollider>()->SetSize({40, 10});
    engine::Node* cam = engine.CreateNode("Camera", other.get());
    cam->SetLocalPosition({0, 0, -50});
    cam->AddComponent<engine::Camera>()->orthographicSize = 5;
    auto* second = other->AddComponent<Core::Systems::InteractiveSystem>();
    engine::Node* otherNode = engine.Adopt(std::move(other));
    otherNode->SetPosition({200, 0, 0});
    // Join left the strip shown, so it is hidden first; its place under the new camera is then the
    // hidden one.
    palette->TogglePalette(false);
    palette->SwitchISystem(second);
    EXPECT_EQ(palette->GetISystem(), second);
    EXPECT_FALSE(Registered(palette));
    EXPECT_EQ(paletteNode->Parent(), cam);
    EXPECT_EQ(paletteNode->LocalPosition(), Vector3(0, -10, 10));
    for (size_t i = 0; i < 2; ++i) {
        auto* copy = dynamic_cast<StripCharacter*>(Entry(i));
        // The count is 2 because initialisation happens once per room, unlike the building of the
        // copies.
        EXPECT_EQ(copy->inits, 2) << i;
        EXPECT_EQ(copy->GetISystem(), nullptr) << i;
        // The new room remembers having initialised the copy but does not list it among its
        // entities.
        EXPECT_TRUE(second->IsInitialized(copy->GetInstanceID())) << i;
        EXPECT_EQ(second->GetIEntityByInstanceId(copy->GetInstanceID()), nullptr) << i;
    }
}

}  // namespace
