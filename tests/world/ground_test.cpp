/*
 * Checks how a floor band turns its authored numbers into a collider box, a draw depth and its
 * limits. The fixture builds a detached room with a box, a camera and a main floor. A test then
 * changes authored values and hands the room to the engine with Adopt, which initialises the
 * floors, so changes have to come before that call. The getters are compared with numbers worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "world/ground/i_e_ground.h"
#include "world/ground/i_e_main_ground.h"

namespace {

using Core::Enitites::IEGround;
using Restaurant::IEMainGround;

/// A room 40 wide centred at x 10, camera at y 1 with orthographic size 5, and a main floor.
class GroundTest : public ::testing::Test {
protected:
    engine::Engine engine;
    std::unique_ptr<engine::Node> detached = engine.CreateDetachedNode("Room");
    engine::Node* roomNode = detached.get();
    Core::Systems::InteractiveSystem* room = nullptr;
    IEMainGround* mainGround = nullptr;

    void SetUp() override {
        roomNode->SetLocalPosition({10, 0, 0});
        roomNode->AddComponent<engine::BoxCollider>()->SetSize({40, 10});
        engine::Node* cam = engine.CreateNode("Camera", roomNode);
        cam->SetLocalPosition({0, 1, -50});
        cam->AddComponent<engine::Camera>();
        mainGround = AddGround<IEMainGround>("Main Ground", {0, -3, 20}, {30, 2});
        mainGround->width = 40;
        mainGround->height = 4;
        mainGround->depth = 10;
        room = roomNode->AddComponent<Core::Systems::InteractiveSystem>();
        room->mainGround = mainGround;
    }

    template <class T>
    T* AddGround(const char* name, engine::Vector3 position, engine::Vector2 authoredSize) {
        engine::Node* node = engine.CreateNode(name, roomNode);
        node->SetLocalPosition(position);
        auto* box = node->AddComponent<engine::BoxCollider>();
        box->SetSize(authoredSize);
        // An offset other than 0 lets a test see that initialisation clears it.
        box->SetOffset({0, 0.7f});
        return node->AddComponent<T>();
    }
};

// The band is centred on y -3 and 4 high, so it runs from -5 to -1, and its depth of 10 puts the
// near edge at z 20 - 10 = 10. Halfway up the result is 10 + 2 / 4 * 10 = 15.
TEST_F(GroundTest, InitFixesTheBoxAndTheDepthRule) {
    engine.Adopt(std::move(detached));
    EXPECT_EQ(mainGround->id, 3);
    EXPECT_EQ(mainGround->MainCollider()->Size(), (engine::Vector2{40, 4}));
    EXPECT_EQ(mainGround->MainCollider()->Offset(), (engine::Vector2{0, 0}));
    EXPECT_FLOAT_EQ(mainGround->StartZ(), 10.0f);
    // Bottom edge -5: nearest; top edge -1: the node's own z; above: farther still.
    EXPECT_FLOAT_EQ(mainGround->GetZOrder(-5), 10.0f);
    EXPECT_FLOAT_EQ(mainGround->GetZOrder(-1), 20.0f);
    EXPECT_FLOAT_EQ(mainGround->GetZOrder(-3), 15.0f);
    EXPECT_GT(mainGround->GetZOrder(0), 20.0f);
    EXPECT_LT(mainGround->GetZOrder(-6), 10.0f) << "not clamped below the band either";
}

// The depth falls back to the box height of 3, giving 8 - 3 = 5. It has to be read before the box
// is resized to the band, or it would come out as 1.
TEST_F(GroundTest, ZeroDepthTakesTheAuthoredBoxHeightNotTheBandHeight) {
    auto* band = AddGround<IEGround>("Back Floor", {0, 0, 8}, {40, 3});
    band->width = 40;
    band->height = 1;
    band->depth = 0;
    engine.Adopt(std::move(detached));
    EXPECT_FLOAT_EQ(band->depth, 3.0f);
    EXPECT_FLOAT_EQ(band->StartZ(), 5.0f);
    EXPECT_FLOAT_EQ(band->Height(), 1.0f);
}

TEST_F(GroundTest, ABandWithoutHeightKeepsItsAuthoredBoxAndSaysSo) {
    engine::MemoryLogSink log{engine.GetLog()};
    auto* band = AddGround<IEGround>("Flat Floor", {0, 0, 8}, {40, 3});
    band->height = 0;
    band->depth = 6;
    engine.Adopt(std::move(detached));
    EXPECT_FLOAT_EQ(band->height, 3.0f);
    EXPECT_FLOAT_EQ(band->Height(), 3.0f);
    // Interpolating over the band needs a height above 0; with 0 the result could be infinite or
    // not a number.
    EXPECT_TRUE(std::isfinite(band->GetZOrder(band->Bottom() + 1.0f)));
    EXPECT_FLOAT_EQ(band->GetZOrder(band->Top()), 8.0f);
    EXPECT_TRUE(log.Contains("Floor band height 0.000000 is not above 0"));
}

// The room spans x 10 - 20 to 10 + 20 and y -5 to 5, the view y 1 - 5 to 1 + 5. The bottom limit
// is the view's -4, since the room's -5 lies lower.
TEST_F(GroundTest, MainGroundTakesItsLimitsFromTheRoomBoxAndTheCamera) {
    engine.Adopt(std::move(detached));
    EXPECT_FLOAT_EQ(mainGround->LeftLimit(), -10.0f);
    EXPECT_FLOAT_EQ(mainGround->RightLimit(), 30.0f);
    EXPECT_FLOAT_EQ(mainGround->BottomLimit(), -4.0f);
    EXPECT_FLOAT_EQ(mainGround->TopLimit(), 5.0f) << "the room's top, under the view's at 6";
}

TEST_F(GroundTest, TheTopLimitIsTheViewsWhenTheRoomReachesHigher) {
    roomNode->GetComponent<engine::BoxCollider>()->SetSize({40, 20});
    engine.Adopt(std::move(detached));
    EXPECT_FLOAT_EQ(mainGround->TopLimit(), 6.0f);
    EXPECT_FLOAT_EQ(mainGround->BottomLimit(), -4.0f);
}

}  // namespace
