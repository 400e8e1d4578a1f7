#pragma once
// Component-wise comparison of positions, shared by the gameplay tests.
#include <gtest/gtest.h>

#include "engine/Types.h"

inline void ExpectPosition(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
