/*
 * Checks how the engine turns a mesh's runs into renderer calls: which texture, material and cull
 * mode each draw sees, and how often each is set. The fixture loads a mesh from generated files,
 * and the tests render it directly or through a wrapper that substitutes its own runs. The test
 * platform's world records calls by name and draws with the state in force, and the tests compare
 * both with what the runs ask for. Because loading goes through the same engine, the call record
 * is cleared between loading and rendering.
 */
#include <gtest/gtest.h>

#include "engine/Drawing.h"
#include "engine/Zi3v.h"
#include "scene/Zi3vEffectObject.h"
#include "scene/Zi3vObject.h"
#include "tests/scene/SceneFiles.h"

namespace {

// A loaded mesh handed to the renderer with runs in any order, which a
// sorted load never gives: vertices, textures and materials are the mesh's.
class MeshWithRuns final : public DrawableMesh {
public:
    // Keeps a reference to the mesh but owns the runs, so the mesh has to outlive the wrapper. The
    // tests pass a temporary wrapper, which lasts until RenderObject returns.
    MeshWithRuns(const Zi3vObject& mesh, std::vector<DrawRun> runs) : mesh(mesh), runs(std::move(runs)) {}

    void CopyRenderVertexWorld(std::vector<Vertex>& out) const override { mesh.CopyRenderVertexWorld(out); }
    int16_t RunCount() const override { return static_cast<int16_t>(runs.size()); }
    // An index past the runs throws from at() instead of reading outside the vector.
    DrawRun Run(int32_t index) const override { return runs.at(static_cast<size_t>(index)); }
    std::shared_ptr<platform::Surface> GetTexture(int32_t index) const override {
        return mesh.GetTexture(index);
    }
    MaterialRecord GetMaterial(int32_t index) const override { return mesh.GetMaterial(index); }

private:
    const Zi3vObject& mesh;
    std::vector<DrawRun> runs;
};

using scenetest::FaceSpec;

class SceneRenderTest : public scenetest::SceneTest {
protected:
    // Four faces, ids 1 to 4, with four textures and four materials.
    void SetUp() override {
        SceneTest::SetUp();
        // Each face lists texture, material, cull and id. Textures run 0, 0, 1, 2, materials 0, 0,
        // 1, 3 and culls 1, 2, 2, 3, so neighbouring faces differ in at least one state and none
        // can be merged with the next.
        ASSERT_TRUE(mesh.CreateFromFile(
            WriteMesh("Mesh", {{0, 0, 1, 1}, {0, 0, 2, 2}, {1, 1, 2, 3}, {2, 3, 3, 4}}), false));
        // Drops the calls recorded up to here, so that the counters below see only what a render
        // does.
        platform.world.calls.clear();
    }

    int TextureSets() const { return platform.world.CountCalls("Renderer.SetTexture"); }
    int MaterialSets() const { return platform.world.CountCalls("Renderer.SetMaterial"); }
    int CullSets() const { return platform.world.CountCalls("Renderer.SetCullMode("); }

    Zi3vObject mesh{engine};
};

struct StateCase {
    const char* name;
    std::vector<TocEntry> toc;
    int textureSets, materialSets, cullSets;
};

// GoogleTest finds this by overload and prints the case's name in failure messages instead of a
// dump of its contents.
void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class StateChangeTest : public SceneRenderTest, public ::testing::WithParamInterface<StateCase> {};

// Each state is set for entry 0 and then only when its own index or value
// differs from the entry before.
TEST_P(StateChangeTest, StatesAreSetOnlyWhenTheyChange) {
    const StateCase& c = GetParam();
    engine.RenderObject(MeshWithRuns(mesh, c.toc));
    EXPECT_EQ(TextureSets(), c.textureSets);
    EXPECT_EQ(MaterialSets(), c.materialSets);
    EXPECT_EQ(CullSets(), c.cullSets);
    const auto& draws = platform.world.draws;
    // Stops the test here on a mismatch, as the loop indexes the runs by draw number.
    ASSERT_EQ(draws.size(), c.toc.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        // The counts alone would also fit a renderer that sets the wrong state the right number of
        // times, so each draw is checked against its own run.
        EXPECT_EQ(draws[i].texture, "Tex" + std::to_string(c.toc[i].texture) + ".bmp") << i;
        // The generated materials have a power of index + 1, which lets a draw's material be
        // recognised from its power.
        EXPECT_EQ(draws[i].material.power, c.toc[i].material + 1) << i;
        EXPECT_EQ(draws[i].cull, static_cast<uint32_t>(c.toc[i].cull)) << i;
        EXPECT_EQ(draws[i].vertices.size(), 6u) << i;
    }
}

// A run is first vertex, last vertex, texture, material, cull. For textures 0, 0, 1, 0 there are 3
// sets: entry 0, the change to 1, and the return to 0, which counts again because only the entry
// just before is compared.
INSTANTIATE_TEST_SUITE_P(
    Entries, StateChangeTest,
    ::testing::Values(
        StateCase{"Textures0010",
                  {{0, 5, 0, 0, 1}, {6, 11, 0, 0, 1}, {12, 17, 1, 0, 1}, {18, 23, 0, 0, 1}},
                  3,
                  1,
                  1},
        StateCase{"Materials0010",
                  {{0, 5, 2, 0, 1}, {6, 11, 2, 0, 1}, {12, 17, 2, 1, 1}, {18, 23, 2, 0, 1}},
                  1,
                  3,
                  1},
        StateCase{
            "Culls2232", {{0, 5, 1, 1, 2}, {6, 11, 1, 1, 2}, {12, 17, 1, 1, 3}, {18, 23, 1, 1, 2}}, 1, 1, 3},
        StateCase{"AllChangeTogether", {{0, 5, 0, 0, 1}, {6, 11, 1, 1, 2}, {12, 17, 0, 0, 1}}, 3, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Four runs with textures 0, 0, 1, 2, materials 0, 0, 1, 3 and culls 1, 2, 2, 3 give three sets of
// each state.
TEST_F(SceneRenderTest, LoadedMeshDrawsOneCallPerRun) {
    engine.RenderObject(mesh);
    ASSERT_EQ(platform.world.draws.size(), 4u);
    EXPECT_EQ(TextureSets(), 3);
    EXPECT_EQ(MaterialSets(), 3);
    EXPECT_EQ(CullSets(), 3);
}

TEST_F(SceneRenderTest, EndVertexIsPartOfTheRun) {
    mesh.MoveTo({10, 0, 5});
    // Vertices 6 to 11 inclusive make 6, two triangles; taking the end as exclusive would draw 5.
    engine.RenderObject(MeshWithRuns(mesh, {{6, 11, 0, 0, 1}}));
    ASSERT_EQ(platform.world.draws.size(), 1u);
    const std::vector<Vertex>& drawn = platform.world.draws[0].vertices;
    ASSERT_EQ(drawn.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(drawn[i].x, mesh.GetVertex(6 + i).x + 10) << i;
        EXPECT_EQ(drawn[i].y, mesh.GetVertex(6 + i).y) << i;
        EXPECT_EQ(drawn[i].z, mesh.GetVertex(6 + i).z + 5) << i;
    }
    EXPECT_EQ(mesh.GetVertex(6).x, 2);  // the mesh itself stays where it was
}

// Nothing is remembered from one object to the next: the first mesh needs three sets of each state
// and the single-face mesh one more, which makes 4.
TEST_F(SceneRenderTest, EveryObjectSetsItsFirstTextureAgain) {
    Zi3vObject other(engine);
    ASSERT_TRUE(other.CreateFromFile(WriteMesh("Other", {{0, 0, 1, 9}}), false));
    platform.world.calls.clear();
    engine.RenderObject(mesh);
    engine.RenderObject(other);
    const std::vector<std::string> textureCalls = [&] {
        std::vector<std::string> calls;
        for (const std::string& call : platform.world.calls) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (call.rfind("Renderer.SetTexture", 0) == 0) {
                calls.push_back(call);
            }
        }
        return calls;
    }();
    const std::vector<std::string> expected = {
        "Renderer.SetTexture(Tex0.bmp)", "Renderer.SetTexture(Tex1.bmp)", "Renderer.SetTexture(Tex2.bmp)",
        "Renderer.SetTexture(Tex0.bmp)"};
    EXPECT_EQ(textureCalls, expected);
    EXPECT_EQ(MaterialSets(), 4);
    EXPECT_EQ(CullSets(), 4);
}

TEST_F(SceneRenderTest, EmptyMeshDrawsNothing) {
    Zi3vObject empty(engine);
    ASSERT_TRUE(empty.CreateFromFile(WriteMesh("Empty", {}), false));
    platform.world.calls.clear();
    engine.RenderObject(empty);
    // With no runs there isn't even a state change, let alone a draw.
    EXPECT_TRUE(platform.world.calls.empty());
}

// A mesh refused for a texture index outside its list is never drawn by the
// game; drawing it anyway finds no texture or material rather than reading
// past the lists.
TEST_F(SceneRenderTest, RefusedMeshStillDrawsWithinItsLists) {
    Zi3vObject refused(engine);
    // The face asks for texture 7 and material 9 while the lists hold 2 of each, so loading
    // returns false.
    ASSERT_FALSE(refused.CreateFromFile(WriteMesh("Refused", {{7, 9, 1, 1}}, 2, 2), false));
    platform.world.calls.clear();
    engine.RenderObject(refused);
    ASSERT_EQ(platform.world.draws.size(), 1u);
    EXPECT_EQ(platform.world.draws[0].texture, "");
    EXPECT_EQ(platform.world.draws[0].material.power, 0);
}

TEST_F(SceneRenderTest, DecalsAreDrawnUnculledWithTheirTextureAndMaterial) {
    Zi3vEffectObject blood(engine);
    blood.Initsialize(5400);
    Write("Textures/Blood.bmp", "BM");
    Write("Materials/Global.mat", scenetest::MaterialFileText(2));
    blood.TextureSet(PathOf("Textures/Blood.bmp"));
    blood.MaterialSet(PathOf("Materials/Global.mat"), 1);
    blood.EffectFloorAdd({1, 0, 1}, 0.5f);
    blood.EffectFloorAdd({4, 0, 4}, 0.5f);
    mesh.MoveTo({0, 0, 0});
    engine.RenderObject(mesh);  // leaves cull 3 and another texture behind
    platform.world.draws.clear();
    platform.world.calls.clear();

    engine.RenderEffectObject(blood);
    ASSERT_EQ(platform.world.draws.size(), 1u);
    const testplatform::DrawCall& draw = platform.world.draws[0];
    EXPECT_EQ(draw.texture, "Blood.bmp");
    EXPECT_EQ(draw.material.power, 2);
    EXPECT_EQ(draw.cull, platform::CULL_NONE);
    // Two decals of 6 vertices go out in a single draw. Vertex 6 opens the second one, centred at
    // x 4 with a half-width of 0.5, hence 3.5 below.
    ASSERT_EQ(draw.vertices.size(), 12u);
    EXPECT_EQ(draw.vertices[6].x, 3.5f);

    platform.world.draws.clear();
    // A vertex count of 0 must skip the draw altogether; the draws were cleared just above, so any
    // entry would come from this call.
    blood.EffectVcnt = 0;
    engine.RenderEffectObject(blood);
    EXPECT_TRUE(platform.world.draws.empty());
}

}  // namespace
