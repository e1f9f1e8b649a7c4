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
#include "screen_fixture.h"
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
class StationJail : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    Core::Systems::InteractiveSystem* room = nullptr;
    ZirevuVuririz::IODoor* door = nullptr;
    ZirevuVuririz::IOInsideJail* cell = nullptr;
    ZirevuVuririz::IOHandler* hook = nullptr;
    ZirevuVuririz::IOKeys* key = nullptr;
    IOCharacter* green = nullptr;
    Vector3 keyHome;

    void SetUp() override {
        engine.SetScreenSize({1920, 1080});
        ASSERT_TRUE(scenarios::LoadScreen(engine, "Scenes/Jail"));
        engine::Node* roomNode = engine.ActiveScene().FindRoot("Jail");
        ASSERT_NE(roomNode, nullptr);
        room = roomNode->GetComponent<Core::Systems::InteractiveSystem>();
        ASSERT_NE(room, nullptr);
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
        key = dynamic_cast<ZirevuVuririz::IOKeys*>(Prop("Keys"));
        green = dynamic_cast<IOCharacter*>(Prop("Green Monster"));
        ASSERT_TRUE(key && green);
        keyHome = key->Position();
    }
    void TearDown() override { Stub::SetListener({}); }

    IObject* Prop(const std::string& name) {
        std::vector<IObject*> objects;
        room->GetNode()->GetComponentsInChildren(objects, true);
        for (auto* object : objects)
            if (object->GetNode()->Name() == name) return object;
        ADD_FAILURE() << "no prop " << name;
        return nullptr;
    }
    template <class T>
    T* Entity(const std::string& path) {
        engine::Node* node = room->GetNode()->FindPath(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->GetComponent<T>() : nullptr;
    }
    IEHand* Hand(IOCharacter* character, const char* side) {
        return character->GetNode()->FindPath(std::string("Body/Hands/") + side)->GetComponent<IEHand>();
    }
    static Vector2 Centre(IEntity* entity) {
        return {(entity->Left() + entity->Right()) * 0.5f, (entity->Bottom() + entity->Top()) * 0.5f};
    }

    float CameraX() const { return room->Camera()->GetNode()->Position().x; }
    /// Drags empty wall space so that the camera moves `units` to the right, ending with a
    /// still finger so that nothing flicks.
    void ScrollBy(float units) {
        const Vector2 start = Screen({CameraX(), 3.5f});
        const float perUnit = 1080.0f / 10.0f;
        backend.PointerDown(5, start);
        backend.RunFrame();
        for (int i = 1; i <= 10; ++i) {
            backend.PointerMove(5, {start.x - units * perUnit * i / 10, start.y});
            backend.RunFrame();
        }
        backend.PointerMove(5, {start.x - units * perUnit, start.y});
        backend.RunFrame();
        backend.PointerUp(5, {start.x - units * perUnit, start.y});
        backend.RunSeconds(1.0f);
    }
    Vector2 Screen(Vector2 world) const { return room->Camera()->WorldToScreenPoint({world.x, world.y, 0.0f}).XY(); }
    /// A finger down and up again on the next frame.
    void Tap(Vector2 world) {
        backend.PointerDown(0, Screen(world));
        backend.RunFrame();
        backend.PointerUp(0, Screen(world));
        backend.RunSeconds(0.5f);
    }
    /// A finger on the object's centre dragged to `to` in steps, lifted there, and time for
    /// the object to come to rest.
    void Carry(IObject* object, Vector2 to) {
        const Vector2 from = Centre(object);
        backend.PointerDown(0, Screen(from));
        backend.RunFrame();
        for (int i = 1; i <= 12; ++i) {
            backend.PointerMove(0, Screen(from + (to - from) * (i / 12.0f)));
            backend.RunFrame();
        }
        backend.RunFrames(24);
        backend.PointerUp(0, Screen(to));
        backend.RunSeconds(1.5f);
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
    IObject* magnifier = Prop("Magnifier");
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
    IObject* stamp = Prop("Stamp");
    Carry(stamp, Centre(right));
    EXPECT_EQ(right->holdingObject.Get(), stamp) << "the hand holds again";
}

}  // namespace
