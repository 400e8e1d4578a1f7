/*
 * Pins down the sign and order conventions of the vector, matrix, vertex and colour helpers by
 * comparing results with numbers worked out by hand. The rotation cases form a table that one
 * parameterised test runs through RotateVector. The remaining tests each build their own small
 * values, so they share no state and may run in any order. Together they fix a left-handed space:
 * +z ahead, +y up, +x right, with positive yaw turning the view towards -x.
 */
#include <gtest/gtest.h>

#include "engine/Math.h"
#include "support/VectorExpectations.h"

namespace {

// One row of the rotation table; angles are radians, given as pitch, yaw, roll. The tiny expected
// components are real: 1.57075 falls just short of a quarter turn, so its cosine is 0.0000463, not
// 0.
struct RotationCase {
    const char* name;
    Vector3 input;
    EulerAngles angles;
    Vector3 expected;
};

class RotateVectorTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotateVectorTest, FollowsTheRotationConvention) {
    const RotationCase& c = GetParam();
    ExpectPosition(RotateVector(c.input, c.angles), c.expected);
}

// In PitchSurvivesYaw, pitch 0.5 first turns (0, 0, 1) into (0, 0.4794, 0.8776), and the yaw then
// swings 0.8776 onto -x. With yaw first, the vector would already lie along -x, where a turn about
// the x axis barely moves it, and the tilt would be lost.
INSTANTIATE_TEST_SUITE_P(
    Conventions, RotateVectorTest,
    ::testing::Values(
        RotationCase{"NoRotationKeepsTheWeaponOffset", {1.1f, -0.9f, 1.3f}, {0, 0, 0}, {1.1f, -0.9f, 1.3f}},
        RotationCase{"QuarterYawLooksAlongMinusX", {0, 0, 1}, {0, 1.57075f, 0}, {-1.0f, 0.0f, 0.0000463f}},
        RotationCase{"HalfYawLooksBack", {0, 0, 1}, {0, 3.1415f, 0}, {-0.0000927f, 0.0f, -1.0f}},
        RotationCase{"PositivePitchLooksUp", {0, 0, 1}, {1, 0, 0}, {0.0f, 0.8415f, 0.5403f}},
        // Pitch is applied before yaw: the upward tilt survives the turn.
        RotationCase{"PitchSurvivesYaw", {0, 0, 1}, {0.5f, 1.57075f, 0}, {-0.8776f, 0.4794f, 0.0000407f}},
        RotationCase{"RightVectorAtQuarterYaw", {1, 0, 0}, {0, 1.57075f, 0}, {0.0000463f, 0.0f, 1.0f}}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

TEST(VectorOperations, DestinationMayBeAnOperand) {
    Vector3 p{1, 2, 3};
    VectorAdd(p, p, Vector3{0.5f, -1, 2});
    ExpectPosition(p, {1.5f, 1, 5});

    VectorSubtract(p, Vector3{1, 2, 3}, Vector3{1, 1, 1});
    ExpectPosition(p, {0, 1, 2});

    VectorScale(p, p, 2.0f);
    ExpectPosition(p, {0, 2, 4});

    Vector3 v{3, 0, 4};
    VectorNormalize(v);
    ExpectPosition(v, {0.6f, 0, 0.8f});
}

// The length is 0 here, so a plain division by it would give NaN in each component.
TEST(VectorOperations, NormalizingZeroStaysFinite) {
    Vector3 zero{};
    VectorNormalize(zero);
    ExpectPosition(zero, {0, 0, 0});
}

TEST(MatrixOperations, InPlaceMultiplyMatchesSeparateProduct) {
    Matrix a;
    RotateXMatrix(a, 0.3f);
    Matrix r;
    RotateYMatrix(r, 1.1f);
    Matrix separate;
    // The separate product has to come first, because the next call overwrites a. A multiply that
    // wrote straight into its destination would read cells of a that it had already replaced, and
    // the two results would differ.
    MatrixMultiply(separate, a, r);
    MatrixMultiply(a, a, r);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_FLOAT_EQ(a.m[row][col], separate.m[row][col]);
        }
    }
}

TEST(VertexOperations, OnlyPositionIsTouched) {
    const Vertex made = MakeVertex({1, 2, 3});
    EXPECT_EQ(made.x, 1.0f);
    EXPECT_EQ(made.z, 3.0f);
    EXPECT_EQ(made.nx, 0.0f);
    EXPECT_EQ(made.tu, 0.0f);

    Vertex textured = made;
    textured.nx = 0.5f;
    textured.tu = 0.25f;
    textured.tv = 0.75f;
    const Vertex moved = SetVertexPosition({7, 8, 9}, textured);
    EXPECT_EQ(moved.x, 7.0f);
    EXPECT_EQ(moved.nx, 0.5f);
    EXPECT_EQ(moved.tu, 0.25f);
    EXPECT_EQ(moved.tv, 0.75f);
}

// Camera space: the view direction maps to +z, up to +y, right to +x.
TEST(ViewAndProjection, CameraSpaceIsLeftHanded) {
    Matrix view;
    ViewMatrix(view, {1, 2, 3}, {1, 2, 13}, {0, 1, 0}, 0.0f);
    // The eye is at (1, 2, 3) looking along +z, so a point at z 8 is 5 units ahead and comes out
    // as (0, 0, 5).
    ExpectPosition(TransformPoint({1, 2, 8}, view), {0, 0, 5});
    ExpectPosition(TransformPoint({2, 2, 3}, view), {1, 0, 0});
    ExpectPosition(TransformPoint({1, 3, 3}, view), {0, 1, 0});

    // Looking along -x (yaw a quarter turn left): +z of the world is to the right.
    ViewMatrix(view, {0, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 0.0f);
    ExpectPosition(TransformPoint({-4, 0, 0}, view), {0, 0, 4});
    ExpectPosition(TransformPoint({0, 0, 1}, view), {1, 0, 0});
}

TEST(ViewAndProjection, DepthRunsFromZeroAtNearToOneAtFar) {
    Matrix projection;
    ProjectionMatrix(projection, 0.01f, 1000.0f, 1.570795f);
    // Does by hand what the projection does to a depth: vectors are rows, so row 2 scales z, row 3
    // adds the offset, and the result is divided by w. x and y play no part in it.
    const auto depth = [&](float z) {
        const float w = z * projection.m[2][3] + projection.m[3][3];
        return (z * projection.m[2][2] + projection.m[3][2]) / w;
    };
    EXPECT_NEAR(depth(0.01f), 0.0f, 1e-5f);
    EXPECT_NEAR(depth(1000.0f), 1.0f, 1e-5f);
    EXPECT_LT(depth(5.0f), depth(10.0f));
    // A 90 degree field of view on both axes: a point at 45 degrees lands on the edge.
    EXPECT_NEAR(projection.m[0][0], 1.0f, 1e-5f);
    EXPECT_NEAR(projection.m[1][1], 1.0f, 1e-5f);
}

TEST(Colors, PackedWithFullAlpha) {
    EXPECT_EQ(CreateColorRGB(0, 0, 0), 0xFF000000u);
    EXPECT_EQ(CreateColorRGB(1, 1, 1), 0xFFFFFFFFu);
    // 0.2 of 255 is 51, which is 0x33. The next line shows that red sits just below the alpha
    // byte.
    EXPECT_EQ(CreateColorRGB(0.2f, 0.2f, 0.2f), 0xFF333333u);
    EXPECT_EQ(CreateColorRGB(1, 0, 0), 0xFFFF0000u);
}

}  // namespace
