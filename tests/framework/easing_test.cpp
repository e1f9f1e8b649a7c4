/*
 * Checks the easing equations, which share the signature (start, end, value) and can therefore be
 * called through one function pointer type. Fixed points pin the formulas, and further tests check
 * both ends of the run, the limits of the bounce and how the curves lie against a straight line. A
 * value of 0 stands for the start and 1 for the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/library/easing.h"

namespace {

using Library::EasingFunction;
namespace Easing = Library::Easing;

struct EasingCase {
    const char* label;
    EasingFunction function;
    float start;
    float end;
    float value;
    float expected;
};

TEST(Easing, PennerValuesAtKnownPoints) {
    // Out cubic from 0 to 8 at 0.5 gives 8 * (1 - 0.5^3) = 7. The bounce is made of four
    // parabolas, so each gets a point of its own; in the second, 7.5625 * (0.5 - 6/11)^2 + 0.75 =
    // 0.765625.
    const EasingCase cases[] = {
        {"linear quarter", &Easing::Linear, 2, 6, 0.25f, 3},
        {"linear backwards", &Easing::Linear, 6, 2, 0.25f, 5},
        {"in quad half", &Easing::EaseInQuad, 0, 4, 0.5f, 1},
        {"in quad offset", &Easing::EaseInQuad, 1, 5, 0.5f, 2},
        {"out quad half", &Easing::EaseOutQuad, 0, 4, 0.5f, 3},
        {"out quad offset", &Easing::EaseOutQuad, 1, 5, 0.5f, 4},
        {"out circ half", &Easing::EaseOutCirc, 0, 1, 0.5f, 0.8660254f},
        {"out cubic half", &Easing::EaseOutCubic, 0, 8, 0.5f, 7},
        {"bounce first arc", &Easing::EaseOutBounce, 0, 1, 0.2f, 0.3025f},
        {"bounce second arc", &Easing::EaseOutBounce, 0, 1, 0.5f, 0.765625f},
        {"bounce third arc", &Easing::EaseOutBounce, 0, 1, 0.8f, 0.94f},
        {"bounce last arc", &Easing::EaseOutBounce, 0, 1, 0.95f, 0.98453125f},
        {"bounce downwards", &Easing::EaseOutBounce, 5, 1, 0.5f, 5 - 4 * 0.765625f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.function(c.start, c.end, c.value), c.expected, 1e-5f) << c.label;
}

TEST(Easing, EveryEquationRunsFromStartToEnd) {
    const EasingFunction all[] = {&Easing::Linear,    &Easing::EaseInQuad,   &Easing::EaseOutQuad,
                                  &Easing::EaseOutCirc, &Easing::EaseOutCubic, &Easing::EaseOutBounce};
    for (size_t i = 0; i < std::size(all); ++i) {
        // The start is compared exactly but the end within a tolerance, since rounding may leave a
        // curve slightly off 12.
        EXPECT_EQ(all[i](-3.5f, 12.0f, 0.0f), -3.5f) << "equation " << i;
        EXPECT_NEAR(all[i](-3.5f, 12.0f, 1.0f), 12.0f, 1e-5f) << "equation " << i;
    }
}

TEST(Easing, BounceFirstReachesItsEndAtFourElevenths) {
    // The first parabola, 7.5625 * v * v, reaches 1 at v = 1 / 2.75, which is 4/11.
    const float fourElevenths = 4.0f / 11.0f;
    EXPECT_NEAR(Easing::EaseOutBounce(0, 1, fourElevenths), 1.0f, 1e-6f);
    EXPECT_NEAR(Easing::EaseOutBounce(2, -6, fourElevenths), -6.0f, 1e-5f);
    // Before that it is still falling, and it never overshoots the end afterwards.
    EXPECT_LT(Easing::EaseOutBounce(0, 1, fourElevenths - 0.01f), 0.99f);
    for (int i = 0; i <= 1000; ++i) {
        float v = i / 1000.0f;
        EXPECT_LE(Easing::EaseOutBounce(0, 1, v), 1.0f + 1e-6f) << v;
        EXPECT_GE(Easing::EaseOutBounce(0, 1, v), 0.0f) << v;
    }
}

TEST(Easing, EaseOutShapesAreAheadOfLinearAndEaseInBehind) {
    // 0 and 1 are left out because the curves meet there and the strict comparisons would fail.
    for (float v : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        float linear = Easing::Linear(0, 1, v);
        EXPECT_LT(Easing::EaseInQuad(0, 1, v), linear) << v;
        EXPECT_GT(Easing::EaseOutQuad(0, 1, v), linear) << v;
        EXPECT_GT(Easing::EaseOutCubic(0, 1, v), Easing::EaseOutQuad(0, 1, v)) << v;
        EXPECT_GT(Easing::EaseOutCirc(0, 1, v), linear) << v;
    }
}

}  // namespace
