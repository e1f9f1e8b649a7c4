#include <gtest/gtest.h>

#include <set>

#include "framework/core/id.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/headless/headless_backend.h"
#include "tests/case_name.h"
#include "tests/framework/object_fixture.h"
#include "world/ground/i_e_counter_standing_surface.h"
#include "world/ground/i_e_ground.h"
#include "world/ground/i_e_ground_surface.h"
#include "world/ground/i_e_main_ground.h"

namespace {

using Core::Enitites::IECounterStandingSurface;
using Core::Enitites::IEGround;
using Core::Enitites::IEGroundSurface;
using engine::Vector3;
using framework_testing::DragObject;
using Restaurant::IEMainGround;

/// A room 40 wide centred at x 10 (from -10 to 30), its camera at y 1 with orthographic size
/// 5 (the view's bottom edge at y -4), a main floor band from y -5 to -1 with depth 10 and
/// its node at z 20, a shelf at x 15 whose box runs from y 1.5 to 2.5, and a counter of the
/// same size at x 5.
class PlacementTest : public ::testing::Test {
protected:
    static constexpr const char* GROUND_HIT = "Audio/ground_hit";
    /// Inside the room and clear of every surface, above the floor band: an object made
    /// here settles without moving.
    static constexpr Vector3 PARK{25, 3, 0};

    engine::Engine engine;
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    engine::MemoryLogSink log{engine.GetLog()};
    std::unique_ptr<engine::Node> detached = engine.CreateDetachedNode("Room");
    engine::Node* roomNode = detached.get();
    Core::Systems::InteractiveSystem* room = nullptr;
    IEMainGround* mainGround = nullptr;
    IEGroundSurface* shelf = nullptr;
    IECounterStandingSurface* counter = nullptr;

    void SetUp() override {
        engine.GetResources().RegisterAudioClip(GROUND_HIT, 1.0);
        roomNode->SetLocalPosition({10, 0, 0});
        roomNode->AddComponent<engine::BoxCollider>()->SetSize({40, 10});
        engine::Node* cam = engine.CreateNode("Camera", roomNode);
        cam->SetLocalPosition({0, 1, -50});
        cam->AddComponent<engine::Camera>();
        mainGround = Add<IEMainGround>("Main Ground", {0, -3, 20}, {30, 2});
        mainGround->width = 40;
        mainGround->height = 4;
        mainGround->depth = 10;
        shelf = Add<IEGroundSurface>("Shelf", {5, 2, 4}, {4, 1});
        shelf->localY = 0.2f;
        shelf->localZ = -0.5f;
        counter = Add<IECounterStandingSurface>("Counter", {-5, 2, 6}, {4, 1});
        counter->localZ = 1.0f;
        room = roomNode->AddComponent<Core::Systems::InteractiveSystem>();
        room->mainGround = mainGround;
    }

    template <class T>
    T* Add(const char* name, Vector3 local, engine::Vector2 size) {
        engine::Node* node = engine.CreateNode(name, roomNode);
        node->SetLocalPosition(local);
        node->AddComponent<engine::BoxCollider>()->SetSize(size);
        return node->AddComponent<T>();
    }
    /// A 1 × 1 object (its box centred on its node unless `boxOffsetY` says otherwise) placed
    /// at `world` once the room is live; it settles where nothing is beneath it.
    DragObject* Object(const char* name, Vector3 world, engine::Vector2 size = {1, 1}, float boxOffsetY = 0) {
        engine::Node* node = engine.CreateNode(name, roomNode);
        node->SetPosition(world);
        auto* box = node->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetOffset({0, boxOffsetY});
        return node->AddComponent<DragObject>();
    }
    void Start() {
        engine.Adopt(std::move(detached));
        backend.RunFrame();
    }
    /// Runs frames until the object's motion ends; returns how many it took.
    int Settle(DragObject* object, int limit = 200) {
        int frames = 0;
        while (object->MoveCoroutine().IsRunning() && frames < limit) {
            backend.RunFrame();
            ++frames;
        }
        return frames;
    }
    /// Puts the object at `world` without any motion or hover search.
    static void Put(DragObject* object, Vector3 world) { object->GetNode()->SetPosition(world); }
};

// --- surfaces ---------------------------------------------------------------------------

TEST_F(PlacementTest, ASurfaceTakesAnObjectLevelWithItsBottomEdgeAndRefusesOneAHairLower) {
    auto* cup = Object("Cup", PARK);
    Start();
    Put(cup, {15, 2.0f, 0});  // bottom 1.5, the shelf's bottom edge
    EXPECT_TRUE(shelf->OnHandleInteractee(cup));
    EXPECT_EQ(cup->Parent(), shelf);

    auto* mug = Object("Mug", PARK);
    backend.RunFrame();
    Put(mug, {15, 1.999f, 0});
    EXPECT_FALSE(shelf->OnHandleInteractee(mug));
    EXPECT_EQ(mug->Parent(), nullptr);
    EXPECT_EQ(mug->GetNode()->Parent(), roomNode);
    EXPECT_FALSE(mug->MoveCoroutine()) << "a refusal moves nothing";
    EXPECT_FLOAT_EQ(mug->Position().y, 1.999f);
}

TEST_F(PlacementTest, AnObjectReleasedHighAboveTheShelfBouncesDownOntoItWithTheGroundHit) {
    auto* cup = Object("Cup", PARK);
    Start();
    Put(cup, {15.5f, 9, 0});
    ASSERT_TRUE(shelf->OnHandleInteractee(cup));
    EXPECT_EQ(cup->GetNode()->Parent(), shelf->GetNode());
    EXPECT_FLOAT_EQ(cup->LocalPosition().z, -0.5f) << "the local depth at once";
    uint32_t plays = cup->Source().PlayCount();
    int frames = Settle(cup);
    EXPECT_EQ(frames, 34);
    EXPECT_EQ(cup->Source().PlayCount(), plays + 1);
    EXPECT_EQ(cup->AudioSourceClip(), GROUND_HIT);
    EXPECT_NEAR(cup->Bottom(), 2.5f + 0.2f, 1e-5f) << "on the top edge plus localY";
    EXPECT_NEAR(cup->Position().x, 15.5f, 1e-5f);
    EXPECT_NEAR(cup->Position().z, 3.5f, 1e-5f);
}

TEST_F(PlacementTest, AnObjectReleasedAcrossTheTopEdgeRisesQuicklyAndSilently) {
    auto* cup = Object("Cup", PARK);
    Start();
    Put(cup, {14, 2.4f, 0});  // bottom 1.9: inside the shelf
    uint32_t plays = cup->Source().PlayCount();
    ASSERT_TRUE(shelf->OnHandleInteractee(cup));
    int frames = Settle(cup);
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 13);
    EXPECT_EQ(cup->Source().PlayCount(), plays);
    EXPECT_NEAR(cup->Bottom(), 2.7f, 1e-5f);
}

TEST_F(PlacementTest, FromAboveASurfaceIgnoresThePointAndKeepsItsOwnRules) {
    auto* cup = Object("Cup", PARK);
    Start();
    Put(cup, {15, 1.0f, 0});
    EXPECT_FALSE(shelf->OnHandleInteracteeFromTop(cup, {15, 2.5f, 0})) << "below the bottom edge";
    Put(cup, {5, 6, 0});
    EXPECT_TRUE(counter->OnHandleInteracteeFromTop(cup, {99, 99, 0}));
    Settle(cup);
    EXPECT_NEAR(cup->Bottom(), 2.5f, 1e-5f);
    EXPECT_NEAR(cup->Position().x, 5.0f, 1e-5f);
    EXPECT_GE(cup->LocalPosition().z, 0.99f) << "the counter's jitter applies";
}

TEST_F(PlacementTest, ObjectsOnOneCounterGetDifferentDepthsWithinTheJitter) {
    std::vector<DragObject*> cups;
    for (int i = 0; i < 12; ++i) cups.push_back(Object("Cup", PARK));
    Start();
    EXPECT_EQ(counter->id, Core::ID::COUNTER_SURFACE);
    EXPECT_EQ(shelf->id, Core::ID::GROUNDSURFACE);
    std::set<float> depths;
    for (DragObject* cup : cups) {
        Put(cup, {5, 2.6f, 0});
        ASSERT_TRUE(counter->OnHandleInteractee(cup));
        float z = cup->LocalPosition().z;
        EXPECT_GE(z, 1.0f - 0.01f - 1e-6f);
        EXPECT_LE(z, 1.0f + 0.1f + 1e-6f);
        depths.insert(z);
    }
    EXPECT_GT(depths.size(), 6u);
}

// --- floor bands --------------------------------------------------------------------------

struct FloorCase {
    const char* name;
    float bottom;
    bool accepted;
    float z;  // expected when accepted
};

class FloorPlacementTest : public PlacementTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(FloorPlacementTest, TheFloorKeepsThePlaceAndSetsTheDepthOfTheBottom) {
    const FloorCase& c = GetParam();
    auto* cup = Object("Cup", PARK);
    Start();
    Put(cup, {3, c.bottom + 0.5f, 7});
    EXPECT_EQ(static_cast<IEGround*>(mainGround)->IEGround::OnHandleInteractee(cup), c.accepted);
    Vector3 expected{3, c.bottom + 0.5f, c.accepted ? c.z : 7.0f};
    EXPECT_EQ(cup->Position(), expected);
    EXPECT_FALSE(cup->MoveCoroutine()) << "an immediate jump, no motion";
    EXPECT_EQ(cup->GetNode()->Parent(), roomNode) << "never re-parented";
}

INSTANTIATE_TEST_SUITE_P(Heights, FloorPlacementTest,
                         ::testing::Values(FloorCase{"on_the_bottom_edge", -5, true, 10},
                                           FloorCase{"on_the_top_edge", -1, true, 20},
                                           FloorCase{"above_the_band", 1, true, 25},
                                           FloorCase{"below_the_band", -5.01f, false, 0}),
                         tests::CaseName());

TEST_F(PlacementTest, FromAboveAFloorBringsTheBottomToThePointInAboutASecond) {
    auto* band = Add<IEGround>("Back Floor", {0, 3, 30}, {40, 2});
    band->width = 40;
    band->height = 2;
    band->depth = 4;  // from y 2 to 4, z 26 to 30
    auto* cup = Object("Cup", PARK);
    Start();
    Put(cup, {6, 8, -45});
    uint32_t plays = cup->Source().PlayCount();
    EXPECT_TRUE(band->OnHandleInteracteeFromTop(cup, {6, 3, 0}));
    // The target pivot y (3.5), not the bottom, stands in the depth rule.
    EXPECT_FLOAT_EQ(cup->Position().z, 26.0f + 4.0f * (3.5f - 2.0f) / 2.0f);
    int frames = Settle(cup);
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    EXPECT_NEAR(cup->Bottom(), 3.0f, 1e-5f);
    EXPECT_EQ(cup->Source().PlayCount(), plays);
}

TEST_F(PlacementTest, ABandSlidesWhatReachesPastTheRoomsEndBackInsideAndKeepsItsHeight) {
    // The room's box runs from x -10 to 30; the band spans it, from y 2 to 4.
    auto* band = Add<IEGround>("Back Floor", {0, 3, 30}, {40, 2});
    band->width = 40;
    band->height = 2;
    band->depth = 4;
    auto* cup = Object("Cup", PARK);
    Start();
    struct End {
        float x;         // where it is let go: its 1-wide box reaches past an end
        float restingX;  // half its width inside that end
    };
    for (End end : {End{-9.8f, -9.5f}, End{30.2f, 29.5f}, End{30.7f, 29.5f}}) {
        SCOPED_TRACE(end.x);
        Put(cup, {end.x, 3.5f, -45});
        ASSERT_TRUE(band->OnHandleInteractee(cup));
        EXPECT_FLOAT_EQ(cup->Position().z, 26.0f + 4.0f * (3.0f - 2.0f) / 2.0f) << "the depth at once";
        EXPECT_TRUE(cup->MoveCoroutine().IsRunning()) << "a slide, not a jump";
        Settle(cup);
        EXPECT_NEAR(cup->Position().x, end.restingX, 1e-4f);
        EXPECT_NEAR(cup->Bottom(), 3.0f, 1e-5f) << "where it was let go";
        EXPECT_EQ(cup->GetNode()->Parent(), roomNode) << "never re-parented";
    }
}

// --- the main floor -----------------------------------------------------------------------

TEST_F(PlacementTest, InsideTheRoomAndAboveTheViewOnlyTheDepthChanges) {
    auto* cup = Object("Cup", PARK);
    Start();
    Put(cup, {0, -2.5f, -45});  // bottom -3: the middle of the band
    EXPECT_TRUE(mainGround->OnHandleInteractee(cup));
    EXPECT_EQ(cup->Position(), (Vector3{0, -2.5f, 15}));
    EXPECT_FALSE(cup->MoveCoroutine());
}

struct CorrectionCase {
    const char* name;
    Vector3 released;
    engine::Vector2 size;
    Vector3 expected;  // z from the bottom where it comes to rest
};

class MainGroundCorrectionTest : public PlacementTest, public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(MainGroundCorrectionTest, APastTheEdgeObjectSlidesBackInOneMove) {
    const CorrectionCase& c = GetParam();
    auto* cup = Object("Cup", PARK, c.size);
    Start();
    Put(cup, c.released);
    EXPECT_TRUE(mainGround->OnHandleInteractee(cup));
    int frames = Settle(cup);
    EXPECT_GE(frames, 11) << "the quick slide";
    EXPECT_LE(frames, 13);
    EXPECT_NEAR(cup->Position().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(cup->Position().y, c.expected.y, 1e-4f);
    EXPECT_NEAR(cup->Position().z, c.expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, MainGroundCorrectionTest,
    ::testing::Values(
        // Bottom -3 gives z 15; the height stays.
        CorrectionCase{"past_the_left_edge", {-10.2f, -2.5f, -45}, {1, 1}, {-9.5f, -2.5f, 15}},
        CorrectionCase{"past_the_right_edge", {29.9f, -2.5f, -45}, {1, 1}, {29.5f, -2.5f, 15}},
        // Bottom -4.5 is under the view's edge at -4: lifted in the same move, to the depth
        // of the edge (12.5), not of the bottom it had (11.25).
        CorrectionCase{"past_the_left_edge_and_below_the_view", {-10.2f, -4, -45}, {1, 1}, {-9.5f, -3.5f, 12.5f}},
        CorrectionCase{"below_the_view", {3, -4, -45}, {1, 1}, {3, -3.5f, 12.5f}},
        CorrectionCase{"far_below_the_view", {3, -400, -45}, {1, 1}, {3, -3.5f, 12.5f}},
        // 50 wide in a room 40 wide: out on both sides, aligned to the left edge only.
        CorrectionCase{"wider_than_the_room", {10, -2.5f, -45}, {50, 1}, {15, -2.5f, 15}},
        // The room's top (5) is under the view's (6): down until the top is on it; the
        // bottom 4 there gives z 32.5.
        CorrectionCase{"above_the_room", {3, 9, -45}, {1, 1}, {3, 4.5f, 32.5f}},
        CorrectionCase{"across_the_top", {3, 5.2f, -45}, {1, 1}, {3, 4.5f, 32.5f}},
        CorrectionCase{"above_and_past_the_right_edge", {31, 300, -45}, {1, 1}, {29.5f, 4.5f, 32.5f}},
        // 12 high in a view 10 high, from -3 to 9: it cannot be all in sight, so it stands
        // on the view's bottom edge rather than hang from the top.
        CorrectionCase{"taller_than_the_view", {3, 3, -45}, {1, 12}, {3, 2, 12.5f}}),
    tests::CaseName());

TEST_F(PlacementTest, ALiftToAHeightOfZeroIsStillALift) {
    // The box hangs 3.5 below the pivot, so resting on the view's edge puts the pivot at y 0.
    auto* cup = Object("Cup", PARK, {1, 1}, -3.5f);
    Start();
    Put(cup, {-10.2f, -1, -45});  // bottom -5: below the view and past the left edge
    EXPECT_TRUE(mainGround->OnHandleInteractee(cup));
    Settle(cup);
    EXPECT_NEAR(cup->Position().x, -9.5f, 1e-4f);
    EXPECT_NEAR(cup->Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(cup->Bottom(), -4.0f, 1e-4f);
}

// The camera sees x 2 to 18 on a 1600 x 1000 screen; the room runs from -10 to 30.
struct HeldReleaseCase {
    const char* name;
    float cameraX;
    Vector3 released;
    Vector3 expected;  // bottom 1.5 everywhere: z 26.25
};

class HeldReleaseTest : public PlacementTest, public ::testing::WithParamInterface<HeldReleaseCase> {};

TEST_P(HeldReleaseTest, WhatAFingerLetGoStaysInTheViewOfThatMoment) {
    const HeldReleaseCase& c = GetParam();
    engine.SetScreenSize({1600, 1000});
    auto* cup = Object("Cup", PARK);
    Start();
    cup->OnPointerDown(PARK.XY(), 0);
    ASSERT_TRUE(cup->IsSelected());
    Put(cup, c.released);
    engine::Node* camera = room->Camera()->GetNode();
    camera->SetPosition({c.cameraX, camera->Position().y, camera->Position().z});
    cup->OnPointerUp(c.released.XY(), 0);
    EXPECT_EQ(cup->Parent(), nullptr);
    Settle(cup);
    EXPECT_NEAR(cup->Position().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(cup->Position().y, c.expected.y, 1e-4f);
    EXPECT_NEAR(cup->Position().z, c.expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, HeldReleaseTest,
    ::testing::Values(HeldReleaseCase{"in_view", 10, {12, 2, -45}, {12, 2, 26.25f}},
                      HeldReleaseCase{"left_of_the_view", 10, {-5, 2, -45}, {2.5f, 2, 26.25f}},
                      HeldReleaseCase{"across_the_views_right_edge", 10, {17.8f, 2, -45}, {17.5f, 2, 26.25f}},
                      // The view reaches past the room's left edge: the room's edge holds.
                      HeldReleaseCase{"past_the_room_with_the_view_beyond_it", -8, {-12, 2, -45}, {-9.5f, 2, 26.25f}},
                      HeldReleaseCase{"right_of_the_view_and_above_the_room", -8, {20, 40, -45}, {-0.5f, 4.5f, 32.5f}}),
    tests::CaseName());

TEST_F(PlacementTest, AnAuthoredPropOutOfTheFirstViewSettlesWhereTheSceneHasIt) {
    // The camera sees x 2 to 18; the room is scrolled to reach this one later.
    engine.SetScreenSize({1600, 1000});
    auto* cup = Object("Cup", {-5, 2, 0});
    Start();
    Settle(cup);
    EXPECT_NEAR(cup->Position().x, -5.0f, 1e-5f);
    EXPECT_NEAR(cup->Position().z, 26.25f, 1e-4f) << "only the depth of its height";
}

TEST_F(PlacementTest, ADroppedPropFallsThroughTheReleaseChainOntoTheShelf) {
    auto* cup = Object("Cup", {15, 2.4f, 0});
    cup->accepts = {Core::ID::GROUNDSURFACE};
    Start();
    Settle(cup);
    EXPECT_EQ(cup->Parent(), shelf) << "settled onto the shelf it overlaps before the first frame";
    EXPECT_NEAR(cup->Bottom(), 2.7f, 1e-5f);

    cup->OnPointerDown({15, 3.2f}, 0);
    cup->OnPointerDrag({0, 3.2f}, 0);
    backend.RunFrames(90);
    cup->OnPointerUp({0, 3.2f}, 0);
    EXPECT_EQ(cup->Parent(), nullptr) << "nothing but the main floor under it";
    EXPECT_NEAR(cup->Position().z, 10.0f + 10.0f * (2.7f + 5.0f) / 4.0f, 1e-3f);
}

}  // namespace
