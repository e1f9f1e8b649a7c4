/*
 * Runs one set of rail tests against two kinds of prop that roll sideways between two stops, then
 * adds a test of a sitter riding on the chair. The fixture hands the stop nodes to the mover's
 * rail before Start(), which turns them into x limits, a depth and a rolling sound. Tests then
 * drive finger 0 through down, move and up, running frames in between because the mover trails
 * behind the finger. Changes to the rail settings are made before Start().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "police_station/ids.h"
#include "police_station/props/i_o_chair_limited.h"
#include "police_station/props/i_o_miscellaneous_thing.h"
#include "tests/police_station/station_room_fixture.h"

namespace {

using Core::Enitites::IObject;
using engine::Node;
using engine::Vector2;
using engine::Vector3;
namespace Station = ZirevuVuririz;

using station_testing::Exposed;

/// A mover 1.4 wide and 2 high on the floor at x 0 between stops at x -2 and x 3: nodes of
/// the room at other heights, since only their x counts.
template <class Mover>
class RailTest : public station_testing::StationRoom {
protected:
    // Both values are exact in binary floating point, so the tests may compare the limits with
    // EXPECT_EQ.
    static constexpr float LEFT = -2.0f;
    static constexpr float RIGHT = 3.0f;

    Node* leftStop = engine.CreateNode("Left Stop", roomNode);
    Node* rightStop = engine.CreateNode("Right Stop", roomNode);
    Exposed<Mover>* mover = this->template AddProp<Exposed<Mover>>("Mover", {0, -3.5f, 0}, {1.4f, 2.0f});

    RailTest() {
        leftStop->SetLocalPosition({LEFT, 4, 0});
        rightStop->SetLocalPosition({RIGHT, -1, 0});
        mover->rail.leftLimit = leftStop;
        mover->rail.rightLimit = rightStop;
    }
    // The expected clip depends on the mover's type, so the same test body can check both kinds.
    static const char* Rolling() {
        return std::is_same_v<Mover, Station::IOChair_Limited> ? "Audio/chairRolling" : "Audio/trolley";
    }
    /// Where the floor's depth rule puts the mover's bottom.
    float FloorZ() { return mainGround->GetZOrder(mover->Bottom()); }
    // Checks the clip as well as the playing state, so another sound on the same source does not
    // pass for rolling.
    bool Rolls() { return mover->AudioSourceClip() == Rolling() && mover->Source().IsPlaying(); }

    /// Finger 0 takes the mover by its middle and goes to `to` in 20 frames, then rests
    /// there for `rest` frames, still down.
    void Hold(Vector2 to, int rest = 60) {
        // Starts at the collider's centre so that the finger surely hits the mover. Going from x 0
        // to x 9 takes steps of 0.45 a frame. The finger stays down at the end, so the caller has
        // to lift it with Up(0, ...).
        Vector2 from = mover->TouchCollider()->Bounds().Center();
        Down(0, from);
        backend.RunFrame();
        for (int i = 1; i <= 20; ++i) {
            Move(0, from + (to - from) * (static_cast<float>(i) / 20.0f));
            backend.RunFrame();
        }
        // The mover lags behind the finger; these frames let it catch up before positions are
        // checked.
        for (int i = 0; i < rest; ++i) backend.RunFrame();
    }
};

using Movers = ::testing::Types<Station::IOChair_Limited, Station::IOMiscellaneousThing>;
// Each TYPED_TEST below runs once per type in the list. Their bodies need this-> because the
// fixture is a dependent base class there.
TYPED_TEST_SUITE(RailTest, Movers);

TYPED_TEST(RailTest, InitTakesTheStopsTheDepthAndTheRollingSound) {
    this->Start();
    auto& rail = this->mover->rail;
    EXPECT_EQ(rail.leftLimitX, TestFixture::LEFT);
    EXPECT_EQ(rail.rightLimitX, TestFixture::RIGHT);
    EXPECT_EQ(rail.clip, TestFixture::Rolling());
    EXPECT_TRUE(rail.onlyLeft);
    EXPECT_NEAR(rail.origZ, this->FloorZ(), 1e-5f);
    EXPECT_NEAR(this->mover->Position().z, rail.origZ, 1e-5f);
}

// The finger goes to x 9 and then to x -9, far beyond both stops, so the mover must end at exactly
// 3 and then -2. The 90 frames leave time for the whole crossing of 5 units. The last check shows
// that letting go neither drops nor lifts it.
TYPED_TEST(RailTest, DraggedPastAStopItStaysAtTheStopAndOnlyRollsSideways) {
    this->Start();
    const float y = this->mover->Position().y;
    const float z = this->mover->Position().z;

    this->Hold({9, 2});  // far right and well up
    EXPECT_FLOAT_EQ(this->mover->Position().x, TestFixture::RIGHT);
    EXPECT_FLOAT_EQ(this->mover->Position().y, y) << "a diagonal drag moves it sideways only";
    EXPECT_FLOAT_EQ(this->mover->Position().z, z) << "held at its depth, not brought to the front";
    EXPECT_TRUE(this->mover->IsSelected());

    this->Move(0, {-9, -4});
    for (int i = 0; i < 90; ++i) this->backend.RunFrame();
    EXPECT_FLOAT_EQ(this->mover->Position().x, TestFixture::LEFT);
    this->Up(0, {-9, -4});
    this->backend.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(this->mover->Position().x, TestFixture::LEFT) << "let go, it stays at the stop";
    EXPECT_NEAR(this->mover->Bottom(), -3.5f, 1e-4f);
}

TYPED_TEST(RailTest, ItsRollingSoundPlaysWhileItMovesAndStopsWhenItHalts) {
    this->Start();
    Vector2 from = this->mover->TouchCollider()->Bounds().Center();
    this->Down(0, from);
    this->backend.RunFrame();
    // The target is 2 units away, short of the right stop at 3, so the sound ends because the
    // mover has caught up and not because it was stopped.
    this->Move(0, from + Vector2{2, 0});
    this->backend.RunFrame();
    this->backend.RunFrame();
    EXPECT_TRUE(this->Rolls());

    for (int i = 0; i < 60; ++i) this->backend.RunFrame();  // it has caught up with the finger
    EXPECT_FALSE(this->mover->Source().IsPlaying());
    this->Up(0, from + Vector2{2, 0});
}

// The height must rise by more than 1 unit, while the depth stays at the one recorded on start:
// freeing the vertical axis does not free z.
TYPED_TEST(RailTest, WithOnlyLeftOffItFollowsTheFingerUpAndDownToo) {
    this->mover->rail.onlyLeft = false;
    this->Start();
    const float y = this->mover->Position().y;
    this->Hold({1, 1});
    EXPECT_GT(this->mover->Position().y, y + 1.0f);
    EXPECT_NEAR(this->mover->Position().z, this->mover->rail.origZ, 1e-6f);
    this->Up(0, {1, 1});
}

// With both references empty the rail logs each lack and sets no limit. Passing x 6 proves it,
// since the usual right stop would have held the mover at 3.
TYPED_TEST(RailTest, WithoutStopsItRollsFreelyAndTheLogSaysSo) {
    this->mover->rail.leftLimit.Reset();
    this->mover->rail.rightLimit.Reset();
    this->Start();
    EXPECT_TRUE(this->log.Contains("no left stop"));
    EXPECT_TRUE(this->log.Contains("no right stop"));
    this->Hold({8, -2.5f});
    EXPECT_GT(this->mover->Position().x, 6.0f);
    this->Up(0, {8, -2.5f});
}

// The limits are ordered by position and not by which field names them. Dragging to -8 then shows
// that the swapped pair still stops the mover at -2.
TYPED_TEST(RailTest, StopsAuthoredTheWrongWayRoundAreTakenInOrder) {
    std::swap(this->mover->rail.leftLimit, this->mover->rail.rightLimit);
    this->Start();
    EXPECT_EQ(this->mover->rail.leftLimitX, TestFixture::LEFT);
    EXPECT_EQ(this->mover->rail.rightLimitX, TestFixture::RIGHT);
    this->Hold({-8, -2.5f});
    EXPECT_FLOAT_EQ(this->mover->Position().x, TestFixture::LEFT);
    this->Up(0, {-8, -2.5f});
}

// Fixes the mover type, so its tests are ordinary ones that reach the fixture's members without
// this->.
class RollingChairTest : public RailTest<Station::IOChair_Limited> {};

TEST_F(RollingChairTest, ASitterRidesAlongWhenTheChairIsRolled) {
    mover->restPoint = {0, 1.1f, -0.1f};
    auto* sitter = AddProp("Sitter", {-6, -3.5f, 0}, {0.8f, 1.2f});
    Start();
    ASSERT_TRUE(mover->OnHandleInteractee(sitter));
    // The sitter has to come to rest first, or the offset measured next would still be changing.
    Settle(sitter);
    const float offset = sitter->Position().x - mover->Position().x;

    // The target 2.5 lies inside the right stop at 3, so the chair rolls freely and the offset is
    // compared after a real move of more than 2 units.
    Hold({2.5f, -2.5f});
    EXPECT_GT(mover->Position().x, 2.0f);
    EXPECT_EQ(sitter->Parent(), mover);
    EXPECT_NEAR(sitter->Position().x - mover->Position().x, offset, 1e-4f);
    Up(0, {2.5f, -2.5f});
}

}  // namespace
