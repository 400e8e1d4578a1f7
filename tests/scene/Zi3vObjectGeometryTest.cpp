/*
 * Checks how a loaded mesh changes shape and place. Central, Rotate and VertexMove rewrite the
 * stored local vertices, while MoveTo and Move change only a separate position that is added when
 * world copies are read. The tests load a small two-face mesh with easily predicted corners, apply
 * one or two operations and compare the local vertices, the world copies and the position. The
 * last test covers indexes outside the arrays.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Math.h"
#include "scene/Zi3vObject.h"
#include "tests/scene/SceneFiles.h"

namespace {

using scenetest::SceneTest;

struct Range {
    float low, high;
};

// The mesh needs at least one vertex: on an empty vector minmax_element returns end iterators,
// which must not be dereferenced. The result holds plain floats, so it outlives the local vector.
Range RangeOf(const Zi3vObject& mesh, float Vertex::*axis) {
    const std::vector<Vertex> vertices = mesh.GetRenderVertex();
    const auto [low, high] =
        std::minmax_element(vertices.begin(), vertices.end(),
                            [&](const Vertex& a, const Vertex& b) { return a.*axis < b.*axis; });
    return Range{(*low).*axis, (*high).*axis};
}

class MeshGeometryTest : public SceneTest {
protected:
    // A failed load is a fatal failure here, so GoogleTest skips the test body and no test runs on
    // an empty mesh.
    void SetUp() override {
        SceneTest::SetUp();
        // Corner x is the face id (2 or 6), y the corner number 0 to 5, z 0.5.
        ASSERT_TRUE(mesh.CreateFromFile(WriteMesh("Box", {{0, 0, 1, 2}, {1, 0, 1, 6}}), false));
    }

    Zi3vObject mesh{engine};
};

TEST_F(MeshGeometryTest, CentralMovesOnlyTheChosenAxes) {
    // x runs from 2 to 6 with its middle at 4, giving -2 to 2. z is 0.5 throughout and becomes 0,
    // while y keeps its 0 to 5.
    mesh.Central(true, false, true);
    EXPECT_FLOAT_EQ(RangeOf(mesh, &Vertex::x).low, -2);
    EXPECT_FLOAT_EQ(RangeOf(mesh, &Vertex::x).high, 2);
    EXPECT_FLOAT_EQ(RangeOf(mesh, &Vertex::y).low, 0);
    EXPECT_FLOAT_EQ(RangeOf(mesh, &Vertex::y).high, 5);
    EXPECT_FLOAT_EQ(RangeOf(mesh, &Vertex::z).low, 0);
    EXPECT_FLOAT_EQ(RangeOf(mesh, &Vertex::z).high, 0);
    EXPECT_FLOAT_EQ(mesh.GetPosition().x, 0);
}

TEST_F(SceneTest, CentralOnAnEmptyMeshDoesNothing) {
    Zi3vObject empty(engine);
    ASSERT_TRUE(empty.CreateFromFile(WriteMesh("Empty", {}), false));
    // Without vertices there is no lowest or highest corner to take a middle from, so this case
    // needs its own handling.
    empty.Central(true, true, true);
    EXPECT_EQ(empty.VertexCount(), 0);
    EXPECT_TRUE(empty.GetRenderVertex().empty());
}

TEST_F(MeshGeometryTest, RotateUsesTheRotationConventionAndComposes) {
    const std::vector<Vertex> before = mesh.GetRenderVertex();
    mesh.MoveTo({3, 4, 5});
    const EulerAngles quarter{0, HALF_PI_VALUE, 0};
    // Rotation turns the local vertices about the local origin. The position set just before must
    // play no part in it, so the expected values come from the unmoved vertices.
    mesh.Rotate(quarter);
    for (int32_t i = 0; i < mesh.VertexCount(); ++i) {
        const Vector3 expected = RotateVector(VertexPosition(before[i]), quarter);
        EXPECT_EQ(mesh.GetVertex(i).x, expected.x) << i;
        EXPECT_EQ(mesh.GetVertex(i).y, expected.y) << i;
        EXPECT_EQ(mesh.GetVertex(i).z, expected.z) << i;
        EXPECT_EQ(mesh.GetVertex(i).tu, before[i].tu) << i;
    }
    mesh.Rotate(quarter);
    for (int32_t i = 0; i < mesh.VertexCount(); ++i) {
        // Two quarter turns accumulate rounding that a single half turn does not have, hence the
        // tolerance here and exact equality above.
        const Vector3 half = RotateVector(VertexPosition(before[i]), {0, PI_VALUE, 0});
        EXPECT_NEAR(mesh.GetVertex(i).x, half.x, 1e-4f) << i;
        EXPECT_NEAR(mesh.GetVertex(i).y, half.y, 1e-4f) << i;
        EXPECT_NEAR(mesh.GetVertex(i).z, half.z, 1e-4f) << i;
    }
    EXPECT_EQ(mesh.GetPosition().x, 3);
    EXPECT_EQ(mesh.GetPosition().z, 5);
}

TEST_F(MeshGeometryTest, PositionIsAddedOnlyToWorldCopies) {
    const Vertex local = mesh.GetVertex(7);
    mesh.MoveTo({10, 0, 5});
    // Move adds to what MoveTo set: (10, 0, 5) + (1, 1, 1) = (11, 1, 6), the offsets expected
    // below.
    mesh.Move({1, 1, 1});
    const Vertex world = mesh.GetVertexWorld(7);
    EXPECT_EQ(world.x, local.x + 11);
    EXPECT_EQ(world.y, local.y + 1);
    EXPECT_EQ(world.z, local.z + 6);
    EXPECT_EQ(world.tv, local.tv);
    EXPECT_EQ(mesh.GetVertex(7).x, local.x);
    const std::vector<Vertex> copies = mesh.GetRenderVertexWorld();
    ASSERT_EQ(copies.size(), 12u);
    EXPECT_EQ(copies[7].x, world.x);
    EXPECT_EQ(copies[7].z, world.z);
}

TEST_F(MeshGeometryTest, VertexMoveShiftsTheVerticesNotThePosition) {
    const Vertex before = mesh.GetVertex(3);
    mesh.VertexMove({1, -2, 3});
    EXPECT_EQ(mesh.GetVertex(3).x, before.x + 1);
    EXPECT_EQ(mesh.GetVertex(3).y, before.y - 2);
    EXPECT_EQ(mesh.GetVertex(3).z, before.z + 3);
    EXPECT_EQ(mesh.GetPosition().y, 0);
}

TEST_F(MeshGeometryTest, PutVectorKeepsNormalAndTextureCoordinate) {
    Vertex whole;
    whole.nx = 0.25f;
    whole.tu = 0.75f;
    whole.tv = 0.5f;
    mesh.PutVertex(4, whole);
    mesh.PutVector(4, {7, 8, 9});
    const Vertex v = mesh.GetVertex(4);
    EXPECT_EQ(v.x, 7);
    EXPECT_EQ(v.y, 8);
    EXPECT_EQ(v.z, 9);
    EXPECT_EQ(v.nx, 0.25f);
    EXPECT_EQ(v.tu, 0.75f);
    EXPECT_EQ(v.tv, 0.5f);
}

// Indexes outside an array read a default record and write nothing.
TEST_F(MeshGeometryTest, AccessorsOutsideTheirArraysAreHarmless) {
    const std::vector<Vertex> before = mesh.GetRenderVertex();
    Vertex marked;
    marked.x = 99;
    // 12 is the first index past the two faces' vertices. It also lies past the four materials and
    // the two table rows, so one list of indexes serves all the accessors.
    for (const int32_t outside : {-1, 12, 40000}) {
        mesh.PutVertex(outside, marked);
        mesh.PutVector(outside, {99, 99, 99});
        mesh.PutLight(outside, LightRecord{});
        EXPECT_EQ(mesh.GetVertex(outside).x, 0);
        EXPECT_EQ(mesh.GetVertexWorld(outside).x, 0);
        EXPECT_EQ(mesh.GetLight(outside).range, 0);
        EXPECT_EQ(mesh.GetTexture(outside), nullptr);
        EXPECT_EQ(mesh.GetMaterial(outside).power, 0);
        EXPECT_EQ(mesh.GetTOCStart(outside), 0);
        EXPECT_EQ(mesh.GetTOCEnd(outside), 0);
        EXPECT_EQ(mesh.GetTOCTex(outside), 0);
        EXPECT_EQ(mesh.GetTOCMat(outside), 0);
        EXPECT_EQ(mesh.GetTOCCull(outside), 0);
    }
    const std::vector<Vertex> after = mesh.GetRenderVertex();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x) << i;
    }
    // Index 3 is the last valid material and texture, which shows that the bounds checks do not
    // cut off the end.
    EXPECT_EQ(mesh.GetMaterial(3).power, 4);
    EXPECT_NE(mesh.GetTexture(3), nullptr);
}

}  // namespace
