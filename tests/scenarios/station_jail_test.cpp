#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/i_e_hand.h"
#include "characters/i_o_character.h"
#include "framework/stub.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/headless/headless_backend.h"
#include "police_station/jail/i_o_door.h"
#include "police_station/jail/i_o_handler.h"
#include "police_station/jail/i_o_inside_jail.h"
#include "police_station/jail/i_o_keys.h"
#include "station_room_screen.h"
#include "world/ground/i_e_ground_surface.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using Core::Enitites::Character::IEHand;
using Core::Enitites::Character::IOCharacter;
using engine::Vector2;
using engine::Vector3;

/// The jail room from content/ as the program loads it (Scenes/Jail), on a 1920 x 1080
/// screen at 60 frames per second, with a Green Monster made from its template standing
/// on the floor left of the cell, and the view scrolled so that the cell and the key hook are
/// in its middle. Fingers are given in world units.
class StationJail : public scenarios::StationRoomScreen {
protected:
    ZirevuVuririz::IODoor* door = nullptr;
    ZirevuVuririz::IOInsideJail* cell = nullptr;
    ZirevuVuririz::IOHandler* hook = nullptr;
    ZirevuVuririz::IOKeys* key = nullptr;
    IOCharacter* green = nullptr;
    Vector3 keyHome;

    void SetUp() override {
        Load("Scenes/Jail", "Jail", 0.0f);
        engine::Node* roomNode = room->GetNode();
        door = Entity<ZirevuVuririz::IODoor>("Jail Cell/Jail Door");
        cell = Entity<ZirevuVuririz::IOInsideJail>("Jail Cell/Jail Door/Inside Jail");
        hook = Entity<ZirevuVuririz::IOHandler>("Walls/Key Hook");
        ASSERT_TRUE(door && cell && hook);
        engine::LoadResult made = engine::Documents(engine).Instantiate("Characters/Green Monster", roomNode);
        ASSERT_TRUE(made) << (made.error ? made.error->ToString() : std::string());
        made.node->SetLocalPosition({0.5f, -4.2f, 0});
        backend.RunSeconds(1.0f);  // the authored props come to rest
        ScrollBy(4.5f);
        ASSERT_NEAR(CameraX(), 4.5f, 0.05f);
        key = Named<ZirevuVuririz::IOKeys>("Keys");
        green = Named<IOCharacter>("Green Monster");
        ASSERT_TRUE(key && green);
        keyHome = key->Position();
    }
    void TearDown() override { Stub::SetListener({}); }

    IEHand* Hand(IOCharacter* character, const char* side) {
        return character->GetNode()->FindPath(std::string("Body/Hands/") + side)->GetComponent<IEHand>();
    }
    /// A finger down and up again on the next frame, and half a second for what it set off.
    void Tap(Vector2 world) {
        StationRoomScreen::Tap(world);
        backend.RunSeconds(0.5f);
    }

    /// On the door's padlock.
    Vector2 Lock() const { return {8.1f, -0.4f}; }
    /// Inside the cell, over the bench.
    Vector2 InTheCell() const { return {5.1f, -0.6f}; }
    bool InCell(IObject* object) const { return object->Parent() == cell; }
};

TEST_F(StationJail, ATapOnTheDoorOpensItAndAnotherClosesItWithTheirSounds) {
    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(door->close->ActiveInHierarchy());

    Tap(Lock());
    EXPECT_TRUE(door->IsOpen());
    EXPECT_TRUE(door->open->ActiveInHierarchy());
    EXPECT_FALSE(door->close->ActiveInHierarchy());
    EXPECT_EQ(door->AudioSourceClip(), "Audio/jail door open");

    Tap({7.0f, 1.0f});  // high on the door, by the hinge
    EXPECT_FALSE(door->IsOpen());
    EXPECT_EQ(door->AudioSourceClip(), "Audio/jail door close");
}

TEST_F(StationJail, TheKeyFromItsHookOpensTheDoorAndComesHomeWhenTheDoorCloses) {
    ASSERT_EQ(key->Parent(), hook) << "it hangs on its hook from the start";

    Carry(key, Lock());
    EXPECT_TRUE(door->IsOpen());
    EXPECT_FALSE(key->GetNode()->ActiveSelf()) << "gone into the lock";
    EXPECT_EQ(door->AudioSourceClip(), "Audio/jail door open");

    Tap(Lock());
    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(key->GetNode()->ActiveSelf());
    EXPECT_NEAR(key->Position().x, keyHome.x, 1e-4f);
    EXPECT_NEAR(key->Position().y, keyHome.y, 1e-4f);
    EXPECT_NEAR(key->GetNode()->Rotation(), 0.0f, 1e-5f) << "upright on its hook";

    // Back home, it can be taken and used again.
    Carry(key, Lock());
    EXPECT_TRUE(door->IsOpen());
}

TEST_F(StationJail, ACharacterPutInTheOpenCellSitsDropsWhatItHoldsAndIsLockedInByTheClosedDoor) {
    IObject* magnifier = Named<IObject>("Magnifier");
    IEHand* left = Hand(green, "Left");
    Carry(magnifier, Centre(left));
    ASSERT_EQ(left->holdingObject.Get(), magnifier);

    Carry(green, InTheCell());
    EXPECT_FALSE(InCell(green)) << "the door is closed";

    Tap(Lock());
    Carry(green, InTheCell());
    ASSERT_TRUE(InCell(green));
    EXPECT_TRUE(green->GetNode()->FindPath("Body/Torso/Sit State")->ActiveSelf()) << "it sits";
    EXPECT_NEAR(green->Bottom(), cell->GetNode()->TransformPoint(cell->restPoint).y, 0.05f) << "on the bench";
    EXPECT_EQ(left->holdingObject.Get(), nullptr);
    auto* cellFloor = Entity<Core::Enitites::IEGroundSurface>("Jail Cell/Cell Floor");
    EXPECT_EQ(magnifier->Parent(), cellFloor) << "what it held fell to the cell's floor";
    EXPECT_NEAR(magnifier->Bottom(), cellFloor->Top(), 1e-4f);
    EXPECT_FALSE(magnifier->MoveCoroutine().IsRunning());

    Tap(Lock());
    ASSERT_FALSE(door->IsOpen());
    const Vector3 seated = green->Position();
    Carry(green, {-3.0f, -3.5f});
    EXPECT_TRUE(InCell(green)) << "locked in: the finger cannot pick it up";
    EXPECT_NEAR(green->Position().x, seated.x, 1e-4f);
    EXPECT_NEAR(green->Position().y, seated.y, 1e-4f);

    Tap(Lock());
    Carry(green, {-3.0f, -3.5f});
    EXPECT_FALSE(InCell(green)) << "let out once the door opens";
    EXPECT_FALSE(cell->IsOccupied());
}

TEST_F(StationJail, AKeyInAHandWhenTheDoorClosesGoesHomeAndTheHandIsFreeAgain) {
    IEHand* right = Hand(green, "Right");
    Carry(key, Lock());
    Tap(Lock());  // closed: the key is home
    Tap(Lock());  // open again, by a tap
    Carry(key, Centre(right));
    ASSERT_EQ(right->holdingObject.Get(), key);

    Tap(Lock());

    EXPECT_NEAR(key->Position().x, keyHome.x, 1e-4f);
    EXPECT_EQ(right->holdingObject.Get(), nullptr);
    EXPECT_FALSE(green->GetNode()->FindPath("Body/Hands/Right/Holding State")->ActiveSelf());
    IObject* stamp = Named<IObject>("Stamp");
    Carry(stamp, Centre(right));
    EXPECT_EQ(right->holdingObject.Get(), stamp) << "the hand holds again";
}

TEST_F(StationJail, AKeyStillHeldWhenTheRoomSleepsComesToRestOnTheFloorInsideTheRoom) {
    // Carried, the key lies on its side; the sleep lets go of it wherever the finger had
    // it and ends the fall at once. Its box must end on the floor, not through it.
    engine::BoxCollider* roomBox = room->GetNode()->GetComponent<engine::BoxCollider>();
    ASSERT_NE(roomBox, nullptr);
    const struct {
        const char* where;
        Vector2 to;
    } cases[] = {{"low over the floor", {3.0f, -4.0f}},
                 {"at the bottom of the screen", {3.0f, -4.95f}},
                 {"high on the wall", {3.0f, 2.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        room->GetNode()->SetActive(true);
        backend.RunFrames(2);
        // Taken by its top end, so that the finger at the bottom of the screen has it
        // reaching past the floor's edge.
        const Vector2 from{Centre(key).x, key->Top() - 0.05f};
        Down(0, from);
        backend.RunFrames(1);
        for (int i = 1; i <= 12; ++i) {
            Move(0, from + (c.to - from) * (static_cast<float>(i) / 12.0f));
            backend.RunFrames(1);
        }
        backend.RunFrames(12);  // it catches up with the finger, which has not rested long enough to lift it
        ASSERT_TRUE(key->IsSelected());
        ASSERT_NEAR(std::fabs(key->GetNode()->Rotation()), 90.0f, 1e-3f) << "tilted while carried";

        room->GetNode()->SetActive(false);

        EXPECT_FALSE(key->IsSelected());
        EXPECT_FALSE(key->MoveCoroutine().IsRunning());
        EXPECT_GE(key->Bottom(), roomBox->Bounds().min.y - 1e-3f) << "not through the floor";
        EXPECT_GE(key->Bottom(), room->mainGround->Bottom() - 1e-3f) << "on the floor";
        EXPECT_LE(key->Bottom(), room->mainGround->Top() + 1e-3f) << "on the floor";
        Up(0, c.to);
        backend.RunFrames(1);
    }
}

TEST_F(StationJail, WhatAMonsterHeldWhenTheRoomsSleepPutItInTheCellLandsOnAFloor) {
    // One finger holds the magnifier over the monster's hand, another the monster over the
    // open cell, when the room goes to sleep: the sleep lets go of both, the hand takes the
    // magnifier, the cell seats the monster and its hands drop what they hold.
    Tap(Lock());
    ASSERT_TRUE(door->IsOpen());
    IObject* magnifier = Named<IObject>("Magnifier");
    IEHand* left = Hand(green, "Left");
    const Vector2 body{green->Position().x, green->Position().y + 1.0f};
    Down(1, body);
    backend.RunFrame();
    for (int i = 1; i <= 20; ++i) {
        Move(1, body + (InTheCell() - body) * (static_cast<float>(i) / 20.0f));
        backend.RunFrame();
    }
    backend.RunFrames(10);
    ASSERT_TRUE(green->IsSelected());
    const Vector2 grip = Centre(magnifier);
    Down(0, grip);
    backend.RunFrame();
    for (int i = 1; i <= 20; ++i) {
        Move(0, grip + (Centre(left) - grip) * (static_cast<float>(i) / 20.0f));
        backend.RunFrame();
    }
    backend.RunFrames(5);
    ASSERT_TRUE(magnifier->IsSelected());

    room->GetNode()->SetActive(false);
    room->GetNode()->SetActive(true);
    backend.RunSeconds(1.5f);

    EXPECT_TRUE(InCell(green));
    EXPECT_EQ(left->holdingObject.Get(), nullptr);
    auto* cellFloor = Entity<Core::Enitites::IEGroundSurface>("Jail Cell/Cell Floor");
    const bool onAFloor = magnifier->Parent() == cellFloor ||
                          (magnifier->Bottom() >= room->mainGround->Bottom() - 1e-3f &&
                           magnifier->Bottom() <= room->mainGround->Top() + 1e-3f);
    EXPECT_TRUE(onAFloor) << "bottom " << magnifier->Bottom() << " under "
                          << magnifier->GetNode()->Parent()->Name();
    Up(0, Centre(left));
    Up(1, InTheCell());
}

}  // namespace
