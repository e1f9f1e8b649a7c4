/*
 * Drags a character over a real floor, switches its room off in mid-drag and on again, and checks
 * that it lands on the floor and can be picked up anew. SetUp builds the floor and the character;
 * the test sends pointer events in screen coordinates and runs frames so that the input takes
 * effect.
 */
#include <gtest/gtest.h>

#include "framework/systems/i_input_system.h"
#include "tests/characters/character_fixture.h"
#include "world/ground/i_e_main_ground.h"

namespace {

using namespace characters_testing;
using Core::Systems::InteractiveSystem;

/// A character room whose main floor is the real one: a band 40 x 3 below y -2, depth 10.
class CharacterRoomSleepTest : public ::testing::Test, public CharacterRoom {
protected:
    Monster blue;
    Restaurant::IEMainGround* ground = nullptr;

    void SetUp() override {
        engine.SetScreenSize({1920, 1080});
        engine::Node* node = Boxed(roomNode, "Main Ground", {0, -3.5f, 0}, {40, 3});
        ground = node->AddComponent<Restaurant::IEMainGround>();
        ground->width = 40;
        ground->height = 3;
        ground->depth = 10;
        room->mainGround = ground;
        blue = AddCharacter("Blue", {3, -4.5f, 0});
    }
    engine::Vector2 Screen(Vector2 world) const { return camera->WorldToScreenPoint({world.x, world.y, 0}).XY(); }
};

TEST_F(CharacterRoomSleepTest, ACharacterHeldWhenItsRoomGoesInactiveStandsOnTheFloorAndCanBeTakenAgain) {
    Start();
    IOCharacter* c = blue.character;
    const Vector2 from = Centre(c);
    const Vector2 to{-2, -0.5f};
    backend.PointerDown(0, Screen(from));
    backend.RunFrame();
    // Thirty equal steps, one frame apiece, end on the target at i = 30.
    for (int i = 1; i <= 30; ++i) {
        backend.PointerMove(0, Screen(from + (to - from) * (static_cast<float>(i) / 30)));
        backend.RunFrame();
    }
    backend.RunFrames(20);
    ASSERT_TRUE(c->IsSelected());
    // The drag depth is confirmed first, so the floor depth checked later must come from the drop.
    ASSERT_EQ(c->Position().z, InteractiveSystem::DRAG_Z_ORDER);
    const float heldX = c->Position().x;

    // No frame runs before the checks below, so the drop must be finished within this call.
    roomNode->SetActive(false);
    EXPECT_FALSE(c->IsSelected());
    EXPECT_FALSE(c->MoveCoroutine().IsRunning());
    EXPECT_EQ(c->GetNode()->Parent(), roomNode) << "on the floor, which keeps it under the room";
    EXPECT_NEAR(c->Position().x, heldX, 0.05f);
    EXPECT_FLOAT_EQ(c->Position().z, ground->GetZOrder(c->Bottom())) << "at the depth of where it stands";
    EXPECT_TRUE(blue.stand->ActiveSelf());
    EXPECT_FALSE(blue.sit->ActiveSelf());
    EXPECT_EQ(room->InputSystem()->GetPointerRecord(0), nullptr);
    const engine::Vector3 rest = c->Position();

    roomNode->SetActive(true);
    backend.RunFrames(30);
    EXPECT_EQ(c->Position(), rest);
    EXPECT_TRUE(blue.stand->ActiveSelf());
    // Pointer 0 was not lifted, so a second pointer takes the character, pressed where it now
    // stands.
    backend.PointerDown(1, Screen(Centre(c)));
    backend.RunFrame();
    EXPECT_TRUE(c->IsSelected());
    EXPECT_EQ(room->InputSystem()->GetPointerEventListener(1), c);
}

}  // namespace
