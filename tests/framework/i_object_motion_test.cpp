/*
 * Checks how an object travels after MoveTo or DropTo: its position frame by frame, its sounds,
 * its finish callback and the handle of its motion. A LerpFunction supplies the easing, the
 * progress per step, an optional wait between steps and the callback. The handle from
 * MoveCoroutine() is what a new move, a drop or a pick-up uses to end a running motion, so several
 * tests check when it is set and when it is empty. Positions are counted from 1, the first being
 * the place before the next frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/library/lerp_function.h"
#include "tests/framework/object_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using framework_testing::DragObject;
using framework_testing::ObjectRoom;
using framework_testing::ProbeEntity;
using Library::LerpFunction;

/// A 1 × 1 cup at rest in a live room at 60 frames per second.
class MotionTest : public ::testing::Test, public ObjectRoom {
protected:
    DragObject* cup = nullptr;

    void SetUp() override {
        cup = AddObject("Cup", {0, 1, 0});
        Start();
    }
    /// The position now, then after each frame until the motion has ended (at most `limit`
    /// frames), then `extra` frames more.
    std::vector<Vector3> Track(int limit = 120, int extra = 0) {
        // The starting place is stored first, so the list has one entry more than the frames run.
        std::vector<Vector3> positions{cup->Position()};
        for (int i = 0; i < limit && cup->MoveCoroutine().IsRunning(); ++i) {
            backend.RunFrame();
            positions.push_back(cup->Position());
        }
        for (int i = 0; i < extra; ++i) {
            backend.RunFrame();
            positions.push_back(cup->Position());
        }
        return positions;
    }
    /// The 1-based positions at which a new sound started.
    std::vector<int> SoundsDuring(int frames) {
        std::vector<int> at;
        uint32_t plays = cup->Source().PlayCount();
        for (int i = 0; i < frames; ++i) {
            backend.RunFrame();
            // Frame i = 0 leads to position 2, since position 1 is the place before it. Two sounds
            // started within one frame would give a single entry.
            if (cup->Source().PlayCount() != plays) at.push_back(i + 2);
            plays = cup->Source().PlayCount();
        }
        return at;
    }
};

TEST_F(MotionTest, TheTargetDepthIsSetInTheCallBeforeAnythingElseMoves) {
    cup->MoveTo({4, 2, 3});
    EXPECT_EQ(cup->Position(), (Vector3{0, 1, 3}));
    EXPECT_TRUE(cup->MoveCoroutine().IsRunning());

    auto* tray = Add<ProbeEntity>("Tray", {10, 10, 10});
    cup->SetParent(tray);
    // The last argument makes the target local to the tray at (10, 10, 10), so (1, 1, −2) ends at
    // (11, 11, 8) in the world.
    cup->MoveTo({1, 1, -2}, std::nullopt, true);
    EXPECT_FLOAT_EQ(cup->LocalPosition().z, -2.0f);
    Track();
    EXPECT_EQ(cup->LocalPosition(), (Vector3{1, 1, -2})) << "local targets are in the holder's space";
    EXPECT_EQ(cup->Position(), (Vector3{11, 11, 8}));
}

TEST_F(MotionTest, TheQuickSlideIsLinearSilentAndTakesAboutTwelveFrames) {
    uint32_t plays = cup->Source().PlayCount();
    cup->MoveTo({6, 1, 0});
    std::vector<Vector3> positions = Track();
    int frames = static_cast<int>(positions.size()) - 1;
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
    EXPECT_EQ(positions.back(), (Vector3{6, 1, 0}));
    // Six units at half a unit per frame make 12 frames, and rounding may leave a remainder for a
    // thirteenth. The last step is left out here because it may be that shorter remainder.
    for (size_t i = 1; i + 1 < positions.size(); ++i)
        EXPECT_NEAR(positions[i].x - positions[i - 1].x, 0.5f, 1e-4f) << "position " << i;
    EXPECT_EQ(cup->Source().PlayCount(), plays);
    EXPECT_FALSE(cup->MoveCoroutine()) << "a finished glide clears its handle";
}

TEST_F(MotionTest, ANewMoveToAbandonsTheFirstWhereItIsAndGlidesFromThere) {
    cup->MoveTo({6, 1, 0});
    backend.RunFrames(4);
    Vector3 midway = cup->Position();
    ASSERT_GT(midway.x, 1.0f);
    // The new target shares the current x, so a pull from the abandoned motion towards x = 6 would
    // show in the x values below.
    cup->MoveTo({midway.x, -3, 0});
    EXPECT_EQ(cup->Position(), midway);
    std::vector<Vector3> positions = Track();
    for (const Vector3& p : positions) EXPECT_FLOAT_EQ(p.x, midway.x);
    EXPECT_EQ(positions.back(), (Vector3{midway.x, -3, 0}));
}

TEST_F(MotionTest, AStepOfOneArrivesInTwoPositions) {
    cup->MoveTo({5, 5, 0}, LerpFunction::GetLerpFunction(&Library::Easing::Linear, 1.0f, std::nullopt));
    std::vector<Vector3> positions = Track();
    EXPECT_EQ(positions, (std::vector<Vector3>{{0, 1, 0}, {5, 5, 0}}));
}

TEST_F(MotionTest, AWaitSpacesTheStepsInSeconds) {
    // Half the way per 0.25 seconds: x becomes 2 at 0.25 s and 4 at 0.5 s. The readings at 0.2,
    // 0.3 and 0.6 s lie well away from these moments, so frame rounding cannot decide them.
    cup->MoveTo({4, 1, 0}, LerpFunction::GetLerpFunction(&Library::Easing::Linear, 0.5f, 0.25f));
    backend.RunSeconds(0.2f);
    EXPECT_EQ(cup->Position().x, 0.0f);
    backend.RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(cup->Position().x, 2.0f);
    backend.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(cup->Position().x, 4.0f);
}

TEST_F(MotionTest, OnFinishIsCalledOnceWithTheObjectAndNotForAStoppedMotion) {
    int finished = 0;
    Core::Enitites::IObject* with = nullptr;
    // At 0.25 per step the motion needs four steps, so after two frames it is still unfinished
    // when the next MoveTo replaces it.
    LerpFunction counted = LerpFunction::GetLerpFunction(&Library::Easing::Linear, 0.25f, std::nullopt);
    counted.OnFinish = [&](Core::Enitites::IObject* o) {
        ++finished;
        with = o;
    };
    cup->MoveTo({2, 1, 0}, counted);
    backend.RunFrames(2);
    cup->MoveTo({-2, 1, 0});
    Track(120, 10);
    EXPECT_EQ(finished, 0) << "the stopped motion never calls back";

    cup->MoveTo({2, 1, 0}, counted);
    Track(120, 10);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(with, cup);
}

TEST_F(MotionTest, AMotionStartedByOnFinishIsTheOneRemembered) {
    LerpFunction chained = LerpFunction::GetLerpFunction(&Library::Easing::Linear, 0.5f, std::nullopt);
    // Starts the follow-up from inside the ending motion. If that motion cleared the handle after
    // calling back, it would wipe the new one, and a pick-up could no longer stop the glide.
    chained.OnFinish = [](Core::Enitites::IObject* o) { o->MoveTo({0, 8, 0}); };
    cup->MoveTo({3, 1, 0}, chained);
    backend.RunFrames(2);
    ASSERT_EQ(cup->Position().x, 3.0f) << "the first motion has just ended";
    EXPECT_TRUE(cup->MoveCoroutine().IsRunning()) << "the follow-up motion can still be stopped";
    cup->OnPointerDown(cup->Position().XY(), 0);
    // Read after the pick-up, so that a change made by the pick-up itself does not count as
    // gliding.
    Vector3 held = cup->Position();
    backend.RunFrames(20);
    EXPECT_NEAR(cup->Position().y, held.y, 1e-4f) << "the pick-up stopped the follow-up glide";
}

TEST_F(MotionTest, APickUpStopsTheRunningMotionAtOnce) {
    cup->MoveTo({6, 1, 0});
    backend.RunFrames(3);
    cup->OnPointerDown(cup->Position().XY(), 0);
    Vector3 held = cup->Position();
    EXPECT_FALSE(cup->MoveCoroutine());
    backend.RunFrames(20);
    EXPECT_NEAR(cup->Position().x, held.x, 1e-4f);
}

// With a step of 0 the progress would stay at 0 for ever, so the arrival, the callback and the
// clearing of the handle all have to happen inside the call.
TEST_F(MotionTest, AMotionThatCannotProgressArrivesAtOnce) {
    int finished = 0;
    LerpFunction still = LerpFunction::GetLerpFunction(&Library::Easing::Linear, 0.0f, std::nullopt);
    still.OnFinish = [&](Core::Enitites::IObject*) { ++finished; };
    cup->MoveTo({3, 2, 1}, still);
    EXPECT_EQ(cup->Position(), (Vector3{3, 2, 1}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cup->MoveCoroutine());
}

TEST(MotionBeforeTheFirstFrame, TheQuickSlideWithNoFrameTimeYetArrivesAtOnce) {
    ObjectRoom room;
    auto* cup = room.AddObject("Cup", {0, 1, 0});
    room.GoLive();
    // The quick slide takes its step from the frame time. Before a frame has run that is 0, so
    // this is the same case as a step of 0.
    ASSERT_EQ(room.engine.Time().deltaTime, 0.0f);
    cup->MoveTo({2, 3, 4});
    EXPECT_EQ(cup->Position(), (Vector3{2, 3, 4}));
}

TEST_F(MotionTest, TheGroundHitMotionLandsWithOneSoundAtTheFourteenthPosition) {
    cup->MoveTo({0, -3, 0}, LerpFunction::GetGroundHitFunction());
    // The sound comes at progress 13 × 0.03 = 0.39. Forty frames outlast the whole motion, so the
    // cup is at rest before the second move.
    std::vector<int> sounds = SoundsDuring(40);
    EXPECT_EQ(sounds, (std::vector<int>{14}));
    EXPECT_EQ(cup->AudioSourceClip(), ObjectRoom::GROUND_HIT);

    cup->MoveTo({0, 1, 0}, LerpFunction::GetGroundHitFunction());
    std::vector<Vector3> positions = Track();
    // 33 × 0.03 = 0.99 falls short, so a 34th step is needed, and the starting place makes 35
    // positions. The excess over 1 must still end exactly on the target.
    EXPECT_EQ(positions.size(), 35u) << "progress 0 to 1.02 in steps of 0.03";
    EXPECT_EQ(positions.back(), (Vector3{0, 1, 0}));
}

TEST_F(MotionTest, ADropOfTwoUnitsGlides) {
    cup->GetNode()->SetPosition({0, 5, 0});
    // The cup is 1 high and its y is its middle, so a bottom at 2.5 means y = 3.
    cup->DropTo(2.5f, 1.5f);  // the bottom goes from 4.5 to 2.5
    EXPECT_FLOAT_EQ(cup->Position().z, 1.5f);
    std::vector<Vector3> positions = Track();
    EXPECT_LE(positions.size(), 14u);
    EXPECT_EQ(positions.back(), (Vector3{0, 3, 1.5f}));
    // y never rises again, which tells the glide from the bouncing fall of the next test.
    for (size_t i = 1; i < positions.size(); ++i) EXPECT_LE(positions[i].y, positions[i - 1].y);
}

TEST_F(MotionTest, ADropOfTwoAndAHalfUnitsFallsAndBouncesOnce) {
    cup->GetNode()->SetPosition({0, 5, 0});
    uint32_t plays = cup->Source().PlayCount();
    cup->DropTo(2.0f, 1.5f);  // the cup's y goes from 5 to 2.5
    std::vector<Vector3> positions{cup->Position()};
    std::vector<int> sounds;
    for (int i = 0; i < 40; ++i) {
        backend.RunFrame();
        positions.push_back(cup->Position());
        if (cup->Source().PlayCount() != plays) sounds.push_back(i + 2);
        plays = cup->Source().PlayCount();
    }
    const float target = 2.5f;
    EXPECT_EQ(positions[0], (Vector3{0, 5, 1.5f})) << "the depth jumps at the first step";
    // Index i holds position i + 1, so this covers positions 2 to 13.
    for (int i = 1; i < 13; ++i) EXPECT_LT(positions[i].y, positions[i - 1].y) << "falling at " << i + 1;
    EXPECT_GT(positions[12].y, target) << "13th: still above";
    EXPECT_GT(positions[13].y, target) << "14th: already rising";
    EXPECT_LT(positions[13].y, positions[12].y);
    float peak = 0.0f;
    for (int i = 13; i < 25; ++i) peak = std::max(peak, positions[i].y - target);
    EXPECT_GT(peak, 0.95f);
    EXPECT_LT(peak, 1.0f);
    EXPECT_EQ(positions[25], (Vector3{0, target, 1.5f})) << "26th: at rest";
    EXPECT_EQ(positions.back(), positions[25]);
    EXPECT_EQ(sounds, (std::vector<int>{14}));
    EXPECT_FALSE(cup->MoveCoroutine().IsRunning());
}

TEST_F(MotionTest, ARiseBouncesOneUnitBelowTheTarget) {
    cup->DropTo(5.0f, 0.0f);  // the cup's y goes from 1 to 5.5
    std::vector<Vector3> positions = Track(60);
    float lowest = 0.0f;
    // Starts at position 14, because before the bounce the cup is still coming up from y = 1 and
    // would give differences down to −4.5.
    for (size_t i = 13; i < positions.size(); ++i) lowest = std::min(lowest, positions[i].y - 5.5f);
    EXPECT_LT(lowest, -0.95f);
    EXPECT_GT(lowest, -1.0f);
    EXPECT_EQ(positions.back().y, 5.5f);
}

TEST_F(MotionTest, AFallReplacesTheGlideThatWasRunning) {
    // At 0.01 per step this glide needs about 100 frames, so it is still running when the drop
    // begins.
    cup->MoveTo({10, 1, 0}, LerpFunction::GetLerpFunction(&Library::Easing::Linear, 0.01f, std::nullopt));
    backend.RunFrames(2);
    float x = cup->Position().x;
    cup->GetNode()->SetPosition({x, 6, 0});
    cup->DropTo(0.0f, 0.0f);
    backend.RunFrames(40);
    EXPECT_EQ(cup->Position(), (Vector3{x, 0.5f, 0})) << "the abandoned glide no longer pulls it sideways";
}

}  // namespace
