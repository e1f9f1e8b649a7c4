#pragma once

#include <gtest/gtest.h>

#include "platform/engine/core/math.h"

namespace engine::testing {

/// Each coordinate within `eps`: one failure line per coordinate that is off.
inline void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

/// The rectangle's corners within `eps` of `min` and `max`.
inline void ExpectRect(const Rect& r, Vector2 min, Vector2 max, float eps = 1e-5f) {
    EXPECT_NEAR(r.min.x, min.x, eps);
    EXPECT_NEAR(r.min.y, min.y, eps);
    EXPECT_NEAR(r.max.x, max.x, eps);
    EXPECT_NEAR(r.max.y, max.y, eps);
}

}  // namespace engine::testing
