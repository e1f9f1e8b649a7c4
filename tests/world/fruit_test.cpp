/*
 * Lets a fruit go over a shelf, a hand, a chair and a bare stretch of wall and checks that none of
 * them takes it. The takers are all present in every case; the parameter just picks the release
 * point. The fruit must end with no parent, at the x and y where it was let go.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/id.h"
#include "tests/case_name.h"
#include "tests/world/world_room_fixture.h"
#include "world/chairs/i_o_chair.h"
#include "world/ground/i_e_ground_surface.h"
#include "world/props/i_o_fruit.h"
#include "world/walls/i_e_wall.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using engine::Vector3;
using world_testing::WorldRoom;

/// Stands in for a character's hand: takes everything it is asked to take.
class Hand : public IEntity {
public:
    using IEntity::IEntity;
    int asked = 0;
    void Init() override { id = Core::ID::CHARACTER_HAND; }
    // Accepts without conditions, so a willing taker is there, and the counter shows whether it
    // was even asked.
    bool OnHandleInteractee(IObject* interactee) override {
        ++asked;
        interactee->SetParent(this);
        return true;
    }
};

struct FruitCase {
    const char* name;
    Vector3 at;  // where it is let go: over one taker each
};

/// In front of a wall: a shelf at x -5, a hand at x 0 and a chair at x 5, each of which
/// would take a simple prop.
class FruitTest : public WorldRoom, public ::testing::WithParamInterface<FruitCase> {
protected:
    Core::Enitites::IEWall* wall = Add<Core::Enitites::IEWall>("Wall", {0, 1.5f, 40}, {40, 7});
    Core::Enitites::IEGroundSurface* shelf = Add<Core::Enitites::IEGroundSurface>("Shelf", {-5, 0, 4}, {3, 0.2f});
    Hand* hand = Add<Hand>("Hand", {0, 0, -1}, {1, 1});
    Core::Enitites::IOChair* chair = AddProp<Core::Enitites::IOChair>("Chair", {5, -3.5f, 0}, {1.2f, 2});
    Core::Enitites::IOFruit* apple = AddProp<Core::Enitites::IOFruit>("Apple", {-12, -4.5f, 0}, {0.55f, 0.6f});

    // Runs after the members above are made, so the wall and chair can be written to here, ahead
    // of Start in the test.
    FruitTest() {
        wall->width = 40;
        wall->height = 7;
        wall->depth = 40;
        chair->restPoint = {0, 1.05f, -0.1f};
    }
};

TEST_P(FruitTest, AFruitIsTakenByNobodyAndStaysWhereItIsLetGoAtItsFloorDepth) {
    Start();
    EXPECT_EQ(apple->id, Core::ID::FRUIT);
    ReleaseAt(apple, GetParam().at);
    EXPECT_EQ(apple->Parent(), nullptr);
    EXPECT_EQ(apple->GetNode()->Parent(), roomNode);
    EXPECT_NEAR(apple->Position().x, GetParam().at.x, 1e-5f);
    EXPECT_NEAR(apple->Position().y, GetParam().at.y, 1e-5f);
    // The z of -45 gives way to the depth the main floor has for the height of the fruit's bottom,
    // even when it hangs in mid-air.
    EXPECT_NEAR(apple->Position().z, mainGround->GetZOrder(apple->Bottom()), 1e-4f);
    EXPECT_EQ(hand->asked, 0);
    EXPECT_FALSE(chair->IsOccupied());
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "Interaction"), 0) << "only the main floor had it";
}

// In the last row x -10 is clear of the shelf, which spans about -6.5 to -3.5, and of the hand and
// chair farther right, which leaves the wall as the one taker behind it.
INSTANTIATE_TEST_SUITE_P(Takers, FruitTest,
                         ::testing::Values(FruitCase{"over_a_shelf", {-5, 0.05f, -45}},
                                           FruitCase{"over_a_hand", {0, -0.2f, -45}},
                                           FruitCase{"over_a_chair", {5, -2.6f, -45}},
                                           FruitCase{"in_the_air_before_the_wall", {-10, 2, -45}}),
                         tests::CaseName());

}  // namespace
