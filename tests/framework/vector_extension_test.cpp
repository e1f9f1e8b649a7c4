/*
 * Checks component setters and eased interpolation for two- and three-part vectors. The
 * interpolation tests fix what happens to progress outside 0 to 1, that the equation works on each
 * component separately, and that full progress gives the end value itself. Expected values are
 * worked by hand or taken from the same easing function called on plain floats.
 */
#include <gtest/gtest.h>

#include <limits>

#include "framework/library/easing.h"
#include "framework/library/vector_extension.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Library::Extensions::Vector2Extension;
using Library::Extensions::Vector3Extension;
namespace Easing = Library::Easing;

TEST(VectorExtension, SettersReplaceOneComponentAndLeaveTheArgument) {
    const Vector2 v2(1, 2);
    EXPECT_EQ(Vector2Extension::SetX(v2, 9), Vector2(9, 2));
    EXPECT_EQ(Vector2Extension::SetY(v2, 9), Vector2(1, 9));
    EXPECT_EQ(Vector2Extension::SetXY(v2, 7, 8), Vector2(7, 8));
    EXPECT_EQ(v2, Vector2(1, 2));

    Vector3 v3(1, 2, 3);
    EXPECT_EQ(Vector3Extension::SetX(v3, 9), Vector3(9, 2, 3));
    EXPECT_EQ(Vector3Extension::SetY(v3, 9), Vector3(1, 9, 3));
    EXPECT_EQ(Vector3Extension::SetZ(v3, 9), Vector3(1, 2, 9));
    EXPECT_EQ(Vector3Extension::SetXYZ(v3, 7, 8, 9), Vector3(7, 8, 9));
    Vector3 copy = Vector3Extension::Clone(v3);
    EXPECT_EQ(copy, v3);
    copy.x = 100;
    EXPECT_EQ(v3, Vector3(1, 2, 3));
}

struct LerpCase {
    float alpha;
    Vector3 expected;
};

TEST(VectorExtension, LerpClampsProgressBeforeEasing) {
    const Vector3 start(1, 10, -5);
    const Vector3 end(3, 20, -1);
    // Ease-out at 0.5 covers 1 - 0.5 * 0.5 = 0.75 of the way: x is 1 + 0.75 * 2 = 2.5, y is 10 +
    // 0.75 * 10 = 17.5, z is -5 + 0.75 * 4 = -2. NaN must count as no progress, although it
    // compares false with both limits of a clamp.
    const LerpCase cases[] = {
        {1.7f, end},
        {1.0f, end},
        {-0.2f, start},
        {0.0f, start},
        {std::numeric_limits<float>::quiet_NaN(), start},
        {0.5f, {2.5f, 17.5f, -2}},  // ease-out quadratic at one half is three quarters of the way
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vector3Extension::Lerp(start, end, c.alpha, &Easing::EaseOutQuad), c.expected) << c.alpha;
        EXPECT_EQ(Vector2Extension::Lerp(start.XY(), end.XY(), c.alpha, &Easing::EaseOutQuad), c.expected.XY())
            << c.alpha;
    }
}

TEST(VectorExtension, LerpEasesEachComponentWithTheGivenEquation) {
    // Here y falls while x and z rise, so mixed-up components would show. A linear quarter of the
    // way is 0 + 1, 4 - 1 and 8 + 2.
    const Vector3 start(0, 4, 8);
    const Vector3 end(4, 0, 16);
    Vector3 bounce = Vector3Extension::Lerp(start, end, 0.5f, &Easing::EaseOutBounce);
    EXPECT_FLOAT_EQ(bounce.x, Easing::EaseOutBounce(0, 4, 0.5f));
    EXPECT_FLOAT_EQ(bounce.y, Easing::EaseOutBounce(4, 0, 0.5f));
    EXPECT_FLOAT_EQ(bounce.z, Easing::EaseOutBounce(8, 16, 0.5f));
    // Without an equation the interpolation is linear.
    EXPECT_EQ(Vector3Extension::Lerp(start, end, 0.25f, nullptr), Vector3(1, 3, 10));
}

TEST(VectorExtension, FullProgressLandsExactlyOnTheEnd) {
    // For these values (end - start) + start rounds to a neighbour of end.
    const Vector3 start(-18.487f, -18.487f, 0);
    const Vector3 end(0.43f, -0.7f, 0);
    // `volatile` makes the result be stored as a float, so the rounding that this test depends on
    // really takes place.
    volatile float naive = (end.x - start.x) * 1.0f + start.x;
    ASSERT_NE(naive, end.x) << "fixture no longer shows the rounding";

    for (auto function : {&Easing::Linear, &Easing::EaseOutQuad, &Easing::EaseOutBounce, &Easing::EaseOutCirc}) {
        EXPECT_EQ(Vector3Extension::Lerp(start, end, 1.0f, function), end);
        EXPECT_EQ(Vector3Extension::Lerp(start, end, 1.02f, function), end);
        EXPECT_EQ(Vector2Extension::Lerp(start.XY(), end.XY(), 1.02f, function), end.XY());
    }
}

}  // namespace
