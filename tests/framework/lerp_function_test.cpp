/*
 * Checks the small description of an eased motion: its curve, progress step, optional wait,
 * landing sound and finish callback. The stepping is replayed by ProgressValues without a room or
 * an object, so positions can be counted and a whole path traced through Lerp. The ground hit gets
 * the closest look, because its sound has to fall at the moment the bounce curve first lands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "framework/library/lerp_function.h"
#include "framework/library/vector_extension.h"

namespace {

using Library::LerpFunction;
namespace Easing = Library::Easing;
using Library::Extensions::Vector3Extension;

TEST(LerpFunction, GetLerpFunctionTakesItsThreeValuesAndNothingElse) {
    LerpFunction slide = LerpFunction::GetLerpFunction(&Easing::EaseOutCubic, 0.25f, 0.1f);
    EXPECT_EQ(slide.function, &Easing::EaseOutCubic);
    EXPECT_EQ(slide.step, 0.25f);
    ASSERT_TRUE(slide.wait.has_value());
    EXPECT_EQ(*slide.wait, 0.1f);
    EXPECT_FALSE(slide.OnFinish);
    EXPECT_FALSE(slide.playGroundHitSound);

    LerpFunction perFrame = LerpFunction::GetLerpFunction(&Easing::Linear, 0.1f, std::nullopt);
    EXPECT_FALSE(perFrame.wait.has_value());
}

TEST(LerpFunction, GroundHitIsBounceAtThreeHundredthsPerFrameWithLandingSound) {
    LerpFunction hit = LerpFunction::GetGroundHitFunction();
    EXPECT_EQ(hit.function, &Easing::EaseOutBounce);
    EXPECT_EQ(hit.step, 0.03f);
    EXPECT_FALSE(hit.wait.has_value());
    EXPECT_TRUE(hit.playGroundHitSound);
    EXPECT_FALSE(hit.OnFinish);
}

TEST(LerpFunction, EachGroundHitDescriptionIsIndependent) {
    LerpFunction a = LerpFunction::GetGroundHitFunction();
    LerpFunction b = LerpFunction::GetGroundHitFunction();
    int finished = 0;
    // Every field of one description is changed, then the other and a newly made one are checked,
    // so state shared between calls would show up.
    a.step = 0.5f;
    a.wait = 2.0f;
    a.playGroundHitSound = false;
    a.function = &Easing::Linear;
    a.OnFinish = [&finished](Core::Enitites::IObject*) { ++finished; };

    EXPECT_EQ(b.step, 0.03f);
    EXPECT_FALSE(b.wait.has_value());
    EXPECT_TRUE(b.playGroundHitSound);
    EXPECT_EQ(b.function, &Easing::EaseOutBounce);
    EXPECT_FALSE(b.OnFinish);
    EXPECT_EQ(LerpFunction::GetGroundHitFunction().step, 0.03f);
    a.OnFinish(nullptr);
    EXPECT_EQ(finished, 1);
}

// The progress a motion goes through: 0, then each value the previous plus step in single
// precision, ending with the first value of 1 or more.
std::vector<float> ProgressValues(const LerpFunction& motion) {
    std::vector<float> values;
    // Adds step by step instead of multiplying, to keep the same rounding. The step must be
    // positive: with zero, a negative number or NaN the loop would not end.
    for (float alpha = 0.0f;; alpha += motion.step) {
        values.push_back(alpha);
        if (alpha >= 1.0f) break;
    }
    return values;
}

TEST(LerpFunction, GroundHitTakesThirtyFivePositionsAndSoundsAtTheFourteenth) {
    LerpFunction hit = LerpFunction::GetGroundHitFunction();
    std::vector<float> progress = ProgressValues(hit);
    // 33 steps of 0.03 reach only 0.99, so a 34th goes to 1.02; with the starting 0 that makes 35
    // values.
    ASSERT_EQ(progress.size(), 35u);
    EXPECT_NEAR(progress.back(), 1.02f, 1e-5f);
    EXPECT_LT(progress[33], 1.0f);

    size_t firstPastLanding = 0;
    while (!(progress[firstPastLanding] > Library::GROUND_HIT_PROGRESS)) ++firstPastLanding;
    // Index 12 is 0.36 and index 13 is 0.39. The bounce curve first touches its target at 1 /
    // 2.75, about 0.364, which lies between them.
    EXPECT_EQ(firstPastLanding + 1, 14u) << "the sound plays at the fourteenth position";
    EXPECT_NEAR(progress[firstPastLanding], 0.39f, 1e-5f);
}

TEST(LerpFunction, GroundHitPathFallsOntoTheTargetAndEndsExactlyOnIt) {
    LerpFunction hit = LerpFunction::GetGroundHitFunction();
    const engine::Vector3 start(1.5f, 6.0f, -2.0f);
    const engine::Vector3 end(-0.7f, 0.43f, -2.0f);
    std::vector<engine::Vector3> path;
    for (float alpha : ProgressValues(hit)) path.push_back(Vector3Extension::Lerp(start, end, alpha, hit.function));

    EXPECT_EQ(path.front(), start);
    // The last progress is 1.02, so an exact match means that Lerp does not run past the end.
    EXPECT_EQ(path.back(), end);
    // Falling up to the thirteenth position, rising again at the fourteenth: the curve touched
    // the target in between, and it never goes below it.
    EXPECT_LT(path[12].y, path[11].y);
    EXPECT_GT(path[13].y, path[12].y);
    for (const auto& p : path) EXPECT_GE(p.y, end.y - 1e-5f);
}

TEST(LerpFunction, OnlyDescriptionsWithAPositiveStepAndAnEquationEnd) {
    EXPECT_TRUE(LerpFunction{}.Ends());
    EXPECT_TRUE(LerpFunction::GetGroundHitFunction().Ends());
    // NaN is listed because it fails every ordered comparison: a test for step <= 0 would let it
    // through.
    const float bad[] = {0.0f, -0.1f, std::numeric_limits<float>::quiet_NaN()};
    for (float step : bad) EXPECT_FALSE(LerpFunction::GetLerpFunction(&Easing::Linear, step, std::nullopt).Ends()) << step;
    // The step is valid here, so the missing equation alone has to be the reason for refusing.
    EXPECT_FALSE(LerpFunction::GetLerpFunction(nullptr, 0.1f, std::nullopt).Ends());
}

}  // namespace
