/*
 * Checks a fixed-size vertex pool that receives copies of a small template model, flat floor
 * squares and single vertices, and that also holds one material and one texture. Initsialize sizes
 * the pool, EffectFileLoad reads and centres the template, and EffectFileAdd then stamps copies of
 * it at world positions. Additions advance EffectVcnt, which callers may also write directly. The
 * recurring rule is that an addition that does not fit, or an index out of bounds, changes
 * nothing. Missing or malformed template and material files raise ItemReadError, while a failed
 * texture load keeps the previous texture without an exception.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "files/ItemReader.h"
#include "scene/Zi3vEffectObject.h"
#include "tests/scene/SceneFiles.h"

namespace {

using scenetest::FaceSpec;

// Normal and texture coordinates stay at the defaults of Vertex, so slots filled through this
// helper are told apart by position alone.
Vertex At(float x, float y = 0, float z = 0) {
    Vertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

class EffectObjectTest : public scenetest::SceneTest {
protected:
    // A template of `faces` faces, already centred when loaded.
    void LoadTemplate(int faces) {
        // All faces share id 1, which becomes the x of their corners. Centring turns it into 0, so
        // a stamped copy has exactly the x it is placed at.
        std::vector<FaceSpec> specs(static_cast<size_t>(faces), FaceSpec{0, 0, 1, 1});
        Write("Objects/Blood.obj", scenetest::ObjectFileText(specs));
        pool.EffectFileLoad(PathOf("Objects/Blood.obj"));
    }

    Zi3vEffectObject pool{engine};
};

TEST_F(EffectObjectTest, TemplatesFillThePoolToItsLimitAndNoFurther) {
    pool.Initsialize(12);
    LoadTemplate(1);
    // One face is two triangles, hence six vertices. Twelve slots hold two copies, and the third
    // must leave the count at 12.
    ASSERT_EQ(pool.FileVcnt, 6);
    pool.EffectFileAdd({0, 0, 0});
    pool.EffectFileAdd({0, 0, 0});
    EXPECT_EQ(pool.EffectVcnt, 12);
    pool.EffectFileAdd({0, 0, 0});
    EXPECT_EQ(pool.EffectVcnt, 12);
}

TEST_F(EffectObjectTest, GamePoolTakesExactly450DecalsOfTwelveVertices) {
    pool.Initsialize(5400);
    pool.EffectVcnt = 0;
    LoadTemplate(2);
    int decals = 0;
    // 500 attempts overshoot the 5400 / 12 = 450 copies that fit, so refusals are exercised too. A
    // changed count is what marks an attempt as accepted.
    for (int attempt = 0; attempt < 500; ++attempt) {
        const int32_t before = pool.EffectVcnt;
        pool.EffectFileAdd({static_cast<float>(attempt), 0, 0});
        decals += pool.EffectVcnt != before;
    }
    EXPECT_EQ(decals, 450);
    EXPECT_EQ(pool.EffectVcnt, 5400);
    // Attempts 0 to 449 are the accepted ones, so the last slot carries 449. A refused copy that
    // still overwrote it would leave a larger x.
    EXPECT_EQ(pool.GetEffectVertex()[5399].x, 449);
}

TEST_F(EffectObjectTest, TemplateIsCentredAndPlacedInWorldCoordinates) {
    // x from 1 to 3, y from 0 to 0.2, z from -1 to 5.
    Write("Objects/Blood.obj",
          "1\n\"Blood.txt\",\"Global.mat\"\n1,0,0, 1,0,-1,0,0, 3,0.2,5,1,0, 2,0.1,0,1,1, 1,0,-1,0,0, "
          "2,0.1,0,1,1, "
          "3,0,5,0,1\n");
    // The pool is exactly one face long because GetEffectVertex also returns unused slots, whose
    // values would otherwise enter the ranges below. The file's middle is (2, 0.1, 2), so a copy
    // placed at (10, 0.1, 20) spans x 9 to 11, y 0 to 0.2 and z 17 to 23.
    pool.Initsialize(6);
    pool.EffectFileLoad(PathOf("Objects/Blood.obj"));
    // Loading has already moved the middle to 0, so a second pass must shift nothing.
    pool.EffectFileCentral(true, true, true);  // again, as every game does
    pool.EffectFileAdd({10, 0.1f, 20});
    const std::vector<Vertex> placed = pool.GetEffectVertex();
    const auto range = [&](float Vertex::*axis) {
        const auto [low, high] =
            std::minmax_element(placed.begin(), placed.end(),
                                [&](const Vertex& a, const Vertex& b) { return a.*axis < b.*axis; });
        return std::pair{(*low).*axis, (*high).*axis};
    };
    EXPECT_FLOAT_EQ(range(&Vertex::x).first, 9);
    EXPECT_FLOAT_EQ(range(&Vertex::x).second, 11);
    EXPECT_NEAR(range(&Vertex::y).first, 0, 1e-6);
    EXPECT_FLOAT_EQ(range(&Vertex::y).second, 0.2f);
    EXPECT_FLOAT_EQ(range(&Vertex::z).first, 17);
    EXPECT_FLOAT_EQ(range(&Vertex::z).second, 23);
    // File order, texture coordinates as read.
    EXPECT_FLOAT_EQ(placed[1].x, 11);
    EXPECT_EQ(placed[1].tu, 1);
    EXPECT_EQ(placed[5].tv, 1);
}

TEST_F(EffectObjectTest, TemplateFacesKeepTheirFileOrder) {
    // Ids 1 and 3 are centred to x = -1 and 1. The first face has the higher texture index, so
    // sorting by texture, as the mesh loader does, would swap the two and fail here.
    Write("Objects/Blood.obj", scenetest::ObjectFileText({{2, 0, 1, 1}, {0, 0, 1, 3}}));
    pool.Initsialize(12);
    pool.EffectFileLoad(PathOf("Objects/Blood.obj"));
    pool.EffectFileAdd({0, 0, 0});
    const std::vector<Vertex> placed = pool.GetEffectVertex();
    EXPECT_FLOAT_EQ(placed[0].x, -1);
    EXPECT_FLOAT_EQ(placed[6].x, 1);
}

TEST_F(EffectObjectTest, BadTemplateFilesThrow) {
    const std::string path = PathOf("Objects/Blood.obj");
    // Nothing has been written at this path yet, so this is the missing-file case.
    EXPECT_THROW(pool.EffectFileLoad(path), ItemReadError);
    // In turn: a negative count, a count of 5462 faces whose 32772 vertices exceed the int16_t
    // range, and a face that ends after five items.
    for (const std::string& text : {std::string("-1\n\"a\",\"b\"\n"), std::string("5462\n\"a\",\"b\"\n"),
                                    std::string("1\n\"a\",\"b\"\n1,0,0,1,2\n")}) {
        Write("Objects/Blood.obj", text);
        EXPECT_THROW(pool.EffectFileLoad(path), ItemReadError) << text;
    }
    // None of the failed loads may leave part of a template behind.
    EXPECT_EQ(pool.FileVcnt, 0);
}

// Material i of the test files has power i + 1.
TEST_F(EffectObjectTest, MaterialSetReadsUpToTheAskedMaterial) {
    const std::string path = PathOf("Materials/Global.mat");
    // Only the first material is well formed: index 0 must stop before the rest.
    Write("Materials/Global.mat", scenetest::MaterialFileText(1).replace(0, 1, "3") + "broken\n");
    pool.MaterialSet(path, 0);
    EXPECT_EQ(pool.MaterialGet().power, 1);
    EXPECT_FLOAT_EQ(pool.MaterialGet().diffuse.r, 0.8f);
    EXPECT_EQ(pool.MaterialGet().diffuse.a, 1);

    Write("Materials/Global.mat", scenetest::MaterialFileText(3));
    // Index 7 lies past the three materials and, like -1 further down, yields the last one (power
    // 3) instead of an error.
    pool.MaterialSet(path, 7);
    EXPECT_EQ(pool.MaterialGet().power, 3);
    pool.MaterialSet(path, 1);
    EXPECT_EQ(pool.MaterialGet().power, 2);
    pool.MaterialSet(path, -1);
    EXPECT_EQ(pool.MaterialGet().power, 3);
    // The call before left power 3, so a result of 0 shows that an empty list resets the material
    // and does not keep the old one.
    for (const char* empty : {"0\n", "-4\n"}) {
        Write("Materials/Global.mat", empty);
        pool.MaterialSet(path, 0);
        EXPECT_EQ(pool.MaterialGet().power, 0) << empty;
    }
}

TEST_F(EffectObjectTest, MaterialSetThrowsOnMissingOrShortFiles) {
    const std::string path = PathOf("Materials/Global.mat");
    EXPECT_THROW(pool.MaterialSet(path, 0), ItemReadError);
    // Two materials are promised, but the first stops after five of its 17 items.
    Write("Materials/Global.mat", "2\n1,0,0,0,1\n");
    EXPECT_THROW(pool.MaterialSet(path, 0), ItemReadError);
}

TEST_F(EffectObjectTest, FloorSquareOverwritesOldSlots) {
    pool.Initsialize(12);
    for (int i = 0; i < 12; ++i) {
        Vertex old = At(50, 50, 50);
        old.nx = 1;
        pool.EffectVertexAdd(old);
    }
    // Only the count goes back to 0; the slots keep their old content, against which the square's
    // six writes can be seen.
    pool.EffectVcnt = 0;
    pool.EffectFloorAdd({0, 0, 0}, 1);
    ASSERT_EQ(pool.EffectVcnt, 6);
    // The columns are x, z, tu and tv. The size is the distance from centre to side, so size 1
    // spans -1 to 1, and the two triangles share the corners (1, -1) and (-1, 1).
    const float expected[6][4] = {{-1, 1, 0, 0}, {1, 1, 1, 0},   {1, -1, 1, 1},
                                  {1, -1, 1, 1}, {-1, -1, 0, 1}, {-1, 1, 0, 0}};
    const std::vector<Vertex> slots = pool.GetEffectVertex();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(slots[i].x, expected[i][0]) << i;
        EXPECT_EQ(slots[i].y, 0) << i;
        EXPECT_EQ(slots[i].z, expected[i][1]) << i;
        EXPECT_EQ(slots[i].tu, expected[i][2]) << i;
        EXPECT_EQ(slots[i].tv, expected[i][3]) << i;
        // The old vertices had nx = 1, so 0 shows that the whole vertex is replaced, not just its
        // position and texture coordinates.
        EXPECT_EQ(slots[i].nx, 0) << i;
    }
    EXPECT_EQ(slots[6].x, 50);
}

TEST_F(EffectObjectTest, FloorSquareNeedsSixFreeSlots) {
    pool.Initsialize(11);
    pool.EffectFloorAdd({0, 0, 0}, 1);
    pool.EffectFloorAdd({5, 0, 0}, 1);
    EXPECT_EQ(pool.EffectVcnt, 6);
    // Five slots remain after the first square, one too few. A partly written second square would
    // have put 5 - 1 = 4 here.
    EXPECT_EQ(pool.GetEffectVertex()[6].x, 0);
}

TEST_F(EffectObjectTest, DeleteMovesTheLaterVerticesDown) {
    pool.Initsialize(4);
    pool.EffectVertexAdd(At(0));
    pool.EffectVertexAdd(At(1));
    pool.EffectVertexAdd(At(2));
    pool.EffectVertexDelete(0);
    EXPECT_EQ(pool.EffectVcnt, 2);
    EXPECT_EQ(pool.GetEffectVertex()[0].x, 1);
    EXPECT_EQ(pool.GetEffectVertex()[1].x, 2);
    // Index 2 is inside the pool of four but equals the count in use, so it is refused just like
    // -1 or 100.
    for (const int32_t outside : {-1, 2, 4, 100}) {
        pool.EffectVertexDelete(outside);
        EXPECT_EQ(pool.EffectVcnt, 2) << outside;
    }
}

TEST_F(EffectObjectTest, SetReplacesASlotAndCountsLikeAnAppend) {
    pool.Initsialize(8);
    for (int i = 0; i < 6; ++i) {
        pool.EffectVertexAdd(At(static_cast<float>(i)));
    }
    // Slot 0 is already in use, yet the count still rises from 6 to 7.
    pool.EffectVertexSet(0, At(42));
    EXPECT_EQ(pool.EffectVcnt, 7);
    EXPECT_EQ(pool.GetEffectVertex()[0].x, 42);
    for (const int32_t outside : {-1, 8, 9000}) {
        pool.EffectVertexSet(outside, At(7));
        EXPECT_EQ(pool.EffectVcnt, 7) << outside;
    }
    // This takes the count from 7 to 8, the limit. From then on even replacing a used slot is
    // refused, so slot 1 keeps its x of 1.
    pool.EffectVertexSet(7, At(43));
    EXPECT_EQ(pool.EffectVcnt, 8);
    pool.EffectVertexSet(1, At(44));  // full: nothing
    pool.EffectVertexAdd(At(45));
    EXPECT_EQ(pool.EffectVcnt, 8);
    EXPECT_EQ(pool.GetEffectVertex()[1].x, 1);
}

TEST_F(EffectObjectTest, PoolSizesAndCountsOutsideThePoolAreHarmless) {
    LoadTemplate(1);
    for (const int32_t size : {0, -5}) {
        pool.Initsialize(size);
        EXPECT_EQ(pool.EffectVmax, 0);
        EXPECT_TRUE(pool.GetEffectVertex().empty());
        pool.EffectVertexAdd(At(1));
        pool.EffectFileAdd({0, 0, 0});
        pool.EffectFloorAdd({0, 0, 0}, 1);
        EXPECT_EQ(pool.EffectVcnt, 0);
    }
    pool.Initsialize(12);
    pool.EffectFileAdd({0, 0, 0});
    pool.EffectFileAdd({0, 0, 0});
    pool.Initsialize(6);  // a smaller pool cuts the count in use down to it
    EXPECT_EQ(pool.EffectVcnt, 6);
    EXPECT_EQ(pool.GetEffectVertex().size(), 6u);
    // The game writes EffectVcnt itself; a wrong value adds nothing.
    for (const int32_t wrong : {-3, 7}) {
        pool.EffectVcnt = wrong;
        pool.EffectVertexAdd(At(1));
        pool.EffectVertexSet(0, At(1));
        pool.EffectFileAdd({0, 0, 0});
        pool.EffectVertexDelete(0);
        EXPECT_EQ(pool.EffectVcnt, wrong);
    }
}

TEST_F(EffectObjectTest, TextureSetNeverFails) {
    Write("Textures/Blood.bmp", "BM");
    pool.TextureSet(PathOf("Textures/Blood.bmp"));
    ASSERT_NE(pool.EffectTex, nullptr);
    const std::vector<std::string> expectedCalls = {"Renderer.CheckTextureSupport",
                                                    "Screen.LoadBitmap(Blood.bmp,Texture)"};
    EXPECT_EQ(platform.world.calls, expectedCalls);
    // Holding a reference keeps this surface alive, so its address cannot be reused and the later
    // comparison with a new surface means something.
    const std::shared_ptr<platform::Surface> first = pool.EffectTex;

    EXPECT_NO_THROW(pool.TextureSet(PathOf("Textures/Missing.bmp")));
    EXPECT_EQ(pool.EffectTex, first);

    // Without the format list the surface is still asked for.
    platform.world.failures["Renderer.CheckTextureSupport"] = 1;
    pool.TextureSet(PathOf("Textures/Blood.bmp"));
    EXPECT_NE(pool.EffectTex, first);

    Zi3vEffectObject noDevice(engine);
    // With renderer and screen gone there is nothing to load through, and the texture must simply
    // stay null.
    engine.Renderer.reset();
    engine.Screen.reset();
    EXPECT_NO_THROW(noDevice.TextureSet(PathOf("Textures/Blood.bmp")));
    EXPECT_EQ(noDevice.EffectTex, nullptr);
}

}  // namespace
