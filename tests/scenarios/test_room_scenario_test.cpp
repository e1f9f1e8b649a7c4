/*
 * Plays the test room headless and checks how its interactive system keeps its entities, sorts a
 * decoration by depth and holds the camera. The fixture loads the screen into a fresh engine for
 * each test and finds the room node. The tests then run frames, switch nodes off and on, and
 * compare the system's entities with the node tree and with the messages in the engine's log.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/app.h"
#include "framework/entities/i_entity.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/headless/headless_backend.h"
#include "screen_fixture.h"

namespace {

/// Loads the test room from content/ the way the program does and plays it headless.
class TestRoomScenario : public ::testing::Test {
protected:
    // Declared first and so destroyed last, as the log sink and the backend are built on it. The
    // sink is in place before SetUp loads the screen, so messages written while loading can be
    // counted too.
    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    Core::Systems::InteractiveSystem* room = nullptr;

    void SetUp() override {
        ASSERT_TRUE(scenarios::LoadScreen(engine, "Scenes/TestRoom"));
        engine::Node* roomNode = engine.ActiveScene().FindRoot("Test Room");
        ASSERT_NE(roomNode, nullptr);
        room = roomNode->GetComponent<Core::Systems::InteractiveSystem>();
        ASSERT_NE(room, nullptr);
    }

    std::vector<Core::Enitites::IEntity*> Entities(bool includeInactive) {
        std::vector<Core::Enitites::IEntity*> out;
        room->GetNode()->GetComponentsInChildren(out, includeInactive);
        return out;
    }
};

TEST_F(TestRoomScenario, EveryActiveEntityRegistersAndInitializesExactlyOnce) {
    backend.RunFrames(5);
    auto active = Entities(false);
    ASSERT_GE(active.size(), 5u);  // floors, surfaces and the scrolling view made at start
    for (auto* e : active) {
        EXPECT_EQ(room->GetIEntityByInstanceId(e->GetInstanceID()), e) << e->GetNode()->Name();
        EXPECT_EQ(log.Count("Registered and Initialized " + e->GetNode()->Name()), 1u) << e->GetNode()->Name();
    }
    // Every active entity was found above, so equal sizes leave no room for further entries.
    EXPECT_EQ(room->iEntities.size(), active.size());
    auto* crate = room->GetNode()->FindPath("Storeroom/Crate Top")->GetComponent<Core::Enitites::IEntity>();
    EXPECT_EQ(room->GetIEntityByInstanceId(crate->GetInstanceID()), nullptr) << "inactive: not registered";
    EXPECT_FALSE(room->IsInitialized(crate->GetInstanceID()));
    EXPECT_NEAR(room->cameraSize.x, 17.78f, 0.01f);
}

TEST_F(TestRoomScenario, RoomSwitchedOffAndOnComesBackWithoutASecondInit) {
    backend.RunFrames(2);
    size_t registered = room->iEntities.size();
    room->GetNode()->SetActive(false);
    backend.RunFrames(2);
    EXPECT_TRUE(room->iEntities.empty());
    room->GetNode()->SetActive(true);
    backend.RunFrames(2);
    EXPECT_EQ(room->iEntities.size(), registered);
    // Still one per entity after two registrations: coming back does not initialize again.
    EXPECT_EQ(log.Count("Initialized"), registered);
    EXPECT_EQ(log.Count("UnRegistered "), registered);

    room->GetNode()->FindChild("Storeroom")->SetActive(true);
    // No frame runs in between: the crate registers and initializes within SetActive itself.
    EXPECT_EQ(room->iEntities.size(), registered + 1);
    EXPECT_EQ(log.Count("Registered and Initialized Crate Top"), 1u);
}

TEST_F(TestRoomScenario, DecorationsAreSortedByTheMainFloor) {
    engine::Node* plant = room->GetNode()->FindChild("Plant");
    // Main floor: y -3.5, height 3 (bottom -5), depth 10 at node z 0; the plant's bottom is -4.
    EXPECT_NEAR(plant->Position().z, -10.0f + 10.0f * (-4.0f + 5.0f) / 3.0f, 1e-4f);
}

TEST_F(TestRoomScenario, TheCameraStaysAtTheRoomsDepthAfterEveryFrame) {
    room->CameraPositionX(3.0f);
    backend.RunFrame();
    engine::Node* camera = room->Camera()->GetNode();
    EXPECT_EQ(camera->LocalPosition(), (engine::Vector3{3, 0, -50}));
}

}  // namespace
