#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/id.h"
#include "framework/entities/layer.h"
#include "tests/case_name.h"
#include "tests/world/world_room_fixture.h"
#include "world/ground/i_e_ground.h"
#include "world/ground/i_e_ground_surface.h"
#include "world/walls/i_e_wall.h"

namespace {

using Core::Enitites::IEGround;
using Core::Enitites::IEGroundSurface;
using Core::Enitites::IEWall;
using Core::Enitites::IObject;
using engine::Vector3;
using world_testing::Prop;
using world_testing::WorldRoom;

/// A prop that may be handed only to the floor and the wall: no shelf ever takes it.
class FloorAndWallProp : public IObject {
public:
    using IObject::IObject;
    void Init() override {
        id = Core::ID::SIMPLE;
        onReleaseFilter.AddInteractors({Core::ID::GROUND, Core::ID::WALL});
    }
};

/// Carries the shelf's identifier without being a surface, as a tap-cycled object does.
class NotASurface : public Core::Enitites::IEntity {
public:
    using IEntity::IEntity;
    int asked = 0;
    void Init() override { id = Core::ID::GROUNDSURFACE; }
    bool OnHandleInteractee(IObject*) override { return ++asked, true; }
};

/// A shelf that writes down every object it is offered and refuses them all.
class RefusingShelf : public IEGroundSurface {
public:
    RefusingShelf(engine::Node& node, std::vector<std::string>* journal) : IEGroundSurface(node), journal(journal) {}
    std::vector<std::string>* journal;
    bool OnHandleInteractee(IObject*) override {
        journal->push_back(GetNode()->Name());
        return false;
    }
};

/// The room's back wall from the floor's top edge (y -2) up to the room's top (5), at z 40
/// with depth 40, so that its foot has the floor's depth there (0). Its box is authored at
/// 1 x 1; Init gives it its size. In front of it: a shelf at x -5 (y 0.9 to 1.1, z 4,
/// local z -0.5), a floor band at x 5 (y -0.25 to 0.25), something with the shelf's
/// identifier at x 9, and at x 13 a narrow ledge (y 1.9 to 2.1) above a low shelf (y -0.1
/// to 0.1).
class WallTest : public WorldRoom {
protected:
    static constexpr float FOOT = -2.0f;
    static constexpr float FOOT_Z = 0.0f;

    IEWall* wall = nullptr;
    IEGroundSurface* shelf = nullptr;
    NotASurface* imposter = nullptr;
    std::vector<std::string> offers;

    WallTest() {
        wall = Add<IEWall>("Back Wall", {0, 1.5f, 40}, {1, 1});
        wall->width = 40;
        wall->height = 7;
        wall->depth = 40;
        shelf = Shelf("Shelf", {-5, 1, 4}, 3);
        auto* band = Add<IEGround>("Back Floor", {5, 0, 2}, {4, 0.5f});
        band->width = 4;
        band->height = 0.5f;
        band->depth = 1;
        imposter = Add<NotASurface>("Tap Object", {9, 0, 4}, {2, 0.4f});
        Shelf("Ledge", {13, 2, 4}, 2);
        Shelf("Low Shelf", {13, 0, 4}, 2);
    }
    IEGroundSurface* Shelf(const char* name, Vector3 at, float width) {
        auto* s = Add<IEGroundSurface>(name, at, {width, 0.2f});
        s->localZ = -0.5f;
        return s;
    }
    static std::string HolderName(IObject* object) {
        return object->Parent() ? object->Parent()->GetNode()->Name() : std::string();
    }
};

enum class Kind { Simple, NoShelves, Hanging };

struct DropCase {
    const char* name;
    Kind kind;
    float x, y;          // where it is let go (its pivot)
    const char* holder;  // who holds it afterwards; empty: the room, at the wall's foot
    float bottom;
};

class WallDropTest : public WallTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(WallDropTest, WhatIsLetGoInTheAirLandsOnTheFirstSurfaceBelowThatTakesItOrAtTheFoot) {
    const DropCase& c = GetParam();
    IObject* prop = nullptr;
    Vector3 park{-15, -3, 0};
    switch (c.kind) {
        case Kind::Simple:
            prop = AddProp("Cup", park);
            break;
        case Kind::NoShelves:
            prop = AddProp<FloorAndWallProp>("Cup", park);
            break;
        case Kind::Hanging:  // its box reaches half its height below its pivot
            prop = AddAt<Prop>(nullptr, "Cup", park, {0.6f, 1.0f}, {0, 0});
            break;
    }
    Start();
    auto* source = prop->GetNode()->GetComponent<engine::AudioSource>();
    uint32_t plays = source->PlayCount();

    ReleaseAt(prop, {c.x, c.y, Core::Systems::InteractiveSystem::DRAG_Z_ORDER});

    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "Interaction"), 1) << "the wall took it";
    EXPECT_EQ(HolderName(prop), c.holder);
    EXPECT_NEAR(prop->Bottom(), c.bottom, 1e-4f);
    EXPECT_NEAR(prop->Position().x, c.x, 1e-4f) << "straight down";
    if (*c.holder) {
        EXPECT_EQ(prop->GetNode()->Parent(), prop->Parent()->GetNode());
        EXPECT_NEAR(prop->LocalPosition().z, -0.5f, 1e-5f) << "the surface's own depth";
    } else {
        EXPECT_EQ(prop->GetNode()->Parent(), roomNode) << "the wall's foot keeps it under the room";
        EXPECT_NEAR(prop->Position().z, FOOT_Z, 1e-5f) << "the wall's z less its depth";
    }
    EXPECT_EQ(source->PlayCount(), plays + 1) << "one landing";
    EXPECT_EQ(prop->AudioSourceClip(), GROUND_HIT);
    EXPECT_EQ(imposter->asked, 0) << "only surfaces are asked from above";
}

INSTANTIATE_TEST_SUITE_P(
    Drops, WallDropTest,
    ::testing::Values(DropCase{"high_above_the_shelf", Kind::Simple, -5, 4, "Shelf", 1.1f},
                      DropCase{"beside_the_shelf", Kind::Simple, -8, 4, "", -2},
                      // The box overlaps the shelf's end; the pivot, which the ray starts
                      // from, does not.
                      DropCase{"pivot_just_past_the_shelfs_end", Kind::Simple, -3.45f, 4, "", -2},
                      DropCase{"filter_lacking_shelves_over_the_shelf", Kind::NoShelves, -5, 4, "", -2},
                      DropCase{"over_a_floor_band", Kind::Simple, 5, 4, "", -2},
                      DropCase{"over_a_non_surface_with_the_shelf_kind", Kind::Simple, 9, 4, "", -2},
                      // The ledge refuses a prop hanging down past its bottom edge; the
                      // ray goes on to the shelf below.
                      DropCase{"hanging_past_a_ledge_onto_the_shelf_below", Kind::Hanging, 13, 2.3f, "Low Shelf",
                               0.1f}),
    tests::CaseName());

struct EndCase {
    const char* name;
    float x;  // where it is let go (its pivot), its box reaching past the room's end
};

class WallRoomEndTest : public WallTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WallRoomEndTest, WhatIsLetGoPastTheRoomsEndLandsAtTheFootInsideTheRoom) {
    auto* cup = AddProp("Cup", {-15, -3, 0});
    Start();
    const engine::Rect roomBox = roomNode->GetComponent<engine::BoxCollider>()->Bounds();
    ReleaseAt(cup, {GetParam().x, 3, Core::Systems::InteractiveSystem::DRAG_Z_ORDER});
    Settle(cup);
    EXPECT_EQ(HolderName(cup), "") << "at the wall's foot";
    EXPECT_NEAR(cup->Bottom(), FOOT, 1e-4f);
    EXPECT_NEAR(cup->Position().z, FOOT_Z, 1e-5f);
    EXPECT_GE(cup->Left(), roomBox.min.x - 1e-4f);
    EXPECT_LE(cup->Right(), roomBox.max.x + 1e-4f);
    EXPECT_NEAR(std::min(cup->Left() - roomBox.min.x, roomBox.max.x - cup->Right()), 0.0f, 1e-4f)
        << "against the end it was let go at";
}

INSTANTIATE_TEST_SUITE_P(Ends, WallRoomEndTest,
                         ::testing::Values(EndCase{"left_end", -19.9f}, EndCase{"right_end", 19.95f},
                                           EndCase{"centre_past_the_right_end", 20.1f}),
                         tests::CaseName());

TEST_F(WallTest, TheWallTakesAnObjectLevelWithItsBottomAndRefusesOneAHairLower) {
    auto* cup = AddProp("Cup", {-15, -3, 0});
    Start();
    EXPECT_EQ(wall->id, Core::ID::WALL);
    EXPECT_FLOAT_EQ(wall->Bottom(), FOOT);
    EXPECT_FLOAT_EQ(wall->Width(), 40.0f);

    Put(cup, {-10, FOOT - 0.001f, -45});
    EXPECT_FALSE(wall->OnHandleInteractee(cup)) << "in front of the floor, not the wall";
    EXPECT_FALSE(cup->MoveCoroutine()) << "a refusal moves nothing";
    EXPECT_FLOAT_EQ(cup->Position().z, -45.0f);

    Put(cup, {-10, FOOT, -45});
    EXPECT_TRUE(wall->OnHandleInteractee(cup));
    Settle(cup);
    EXPECT_NEAR(cup->Bottom(), FOOT, 1e-5f);
    EXPECT_NEAR(cup->Position().z, FOOT_Z, 1e-5f);
}

struct HeightCase {
    const char* name;
    float above;  // how far above the foot it is let go
    bool falls;
};

class WallHeightTest : public WallTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(WallHeightTest, CloseAboveTheFootItSlidesDownFromHigherItFallsWithOneBounce) {
    const HeightCase& c = GetParam();
    auto* cup = AddProp("Cup", {-15, -3, 0});
    Start();
    uint32_t plays = cup->Source().PlayCount();
    Put(cup, {-10, FOOT + c.above, -45});
    ASSERT_TRUE(wall->OnHandleInteractee(cup));
    int frames = 0;
    // How far it ever rose above the lowest point it had reached: the bounce.
    float lowest = cup->Bottom(), rebound = 0;
    while (cup->MoveCoroutine().IsRunning() && frames < 100) {
        backend.RunFrame();
        ++frames;
        lowest = std::min(lowest, cup->Bottom());
        rebound = std::max(rebound, cup->Bottom() - lowest);
    }
    EXPECT_NEAR(cup->Bottom(), FOOT, 1e-4f);
    EXPECT_NEAR(cup->Position().z, FOOT_Z, 1e-5f);
    if (c.falls) {
        EXPECT_EQ(frames, 25) << "the fall's 26 positions, the first at once";
        EXPECT_GT(rebound, 0.7f) << "one bounce, up to a unit high";
        EXPECT_LT(rebound, 1.0f);
        EXPECT_EQ(cup->Source().PlayCount(), plays + 1);
        EXPECT_EQ(cup->AudioSourceClip(), GROUND_HIT);
    } else {
        EXPECT_GE(frames, 11);
        EXPECT_LE(frames, 13) << "the quick slide";
        EXPECT_EQ(rebound, 0.0f) << "no bounce";
        EXPECT_EQ(cup->Source().PlayCount(), plays) << "silent";
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, WallHeightTest,
                         ::testing::Values(HeightCase{"one_and_a_half_units", 1.5f, false},
                                           HeightCase{"two_and_a_half_units", 2.5f, true}),
                         tests::CaseName());

TEST_F(WallTest, OnlyTheTenNearestBoxesUnderTheObjectAreConsidered) {
    // Twelve refusing shelves stacked under x 17, and below them one that would take it.
    std::vector<std::string> stack;
    for (int i = 0; i < 12; ++i) {
        std::string name = "Step " + std::to_string(i + 1);
        Add<RefusingShelf>(name, {17, 4.3f - 0.4f * i, 4}, {2, 0.2f}, &offers);
        stack.push_back(name);
    }
    Shelf("Bottom Shelf", {17, -1.3f, 4}, 2);
    auto* cup = AddProp("Cup", {-15, -3, 0});
    Start();
    const engine::Vector2 from{17, 4.5f};
    // Boxes holding the ray's start (the cup's own, the wall's, the scrolling view's) are hit
    // at distance 0 and take their places among the ten.
    std::vector<engine::BoxCollider*> atStart;
    engine.Physics().OverlapPointAll(from, engine.LayerMask({Core::Enitites::Layer::INTERACTABLE_8}), atStart);
    Put(cup, {from.x, from.y, -45});
    atStart.clear();
    engine.Physics().OverlapPointAll(from, engine.LayerMask({Core::Enitites::Layer::INTERACTABLE_8}), atStart);
    ASSERT_GE(atStart.size(), 2u);
    ASSERT_LE(atStart.size(), 3u);

    ReleaseAt(cup, {from.x, from.y, -45});
    std::vector<std::string> nearest(stack.begin(), stack.begin() + static_cast<long>(10 - atStart.size()));
    EXPECT_EQ(offers, nearest) << "nearest first, up to ten hits in all";
    EXPECT_EQ(HolderName(cup), "") << "the shelf beyond the tenth hit is never asked";
    EXPECT_NEAR(cup->Bottom(), FOOT, 1e-4f);
}

}  // namespace
