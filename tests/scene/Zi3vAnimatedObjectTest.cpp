/*
 * Checks how an animated mesh is blended from key frames that the caller loads and keeps sharing.
 * Each test writes small mesh files, loads them as key frames, hands them to CreateFromObjects and
 * then asks CalcAnimObject for a blend of two of them by percent. The result is the animation's
 * single blend mesh, which the next blend overwrites, so a test that compares two states copies
 * the vertices first. Key frames are read at the time of the blend, and that is why tests can edit
 * them after CreateFromObjects.
 */
#include <gtest/gtest.h>

#include "engine/Math.h"
#include "scene/Zi3vAnimatedObject.h"
#include "tests/scene/SceneFiles.h"

namespace {

using scenetest::FaceSpec;

using KeyFrames = std::vector<std::shared_ptr<Zi3vObject>>;

class AnimatedObjectTest : public scenetest::SceneTest {
protected:
    // EXPECT is used because gtest's ASSERT macros cannot return from a function with a result. A
    // frame that failed to load is therefore still handed back, with the failure recorded.
    std::shared_ptr<Zi3vObject> LoadFrame(const std::string& name, const std::vector<FaceSpec>& faces) {
        auto frame = std::make_shared<Zi3vObject>(engine);
        EXPECT_TRUE(frame->CreateFromFile(WriteMesh(name, faces), false));
        return frame;
    }

    // Four key frames with the same two faces, one vertex count.
    KeyFrames FourFrames() {
        KeyFrames frames;
        for (int i = 0; i < 4; ++i) {
            // The last number becomes the x of all six corners of a face. Frame i has x = 1 + i on
            // vertices 0 to 5 and 5 + i on vertices 6 to 11, so neighbouring frames differ by 1 in
            // x.
            frames.push_back(
                LoadFrame("Bot" + std::to_string(i), {{0, 0, 1, 1.0f + i}, {1, 0, 1, 5.0f + i}}));
        }
        return frames;
    }

    // The engine is a base class member, so it is built before this object and destroyed after it.
    Zi3vAnimatedObject bot{engine};
};

void ExpectAt(const Vertex& v, const Vector3& p) {
    EXPECT_FLOAT_EQ(v.x, p.x);
    EXPECT_FLOAT_EQ(v.y, p.y);
    EXPECT_FLOAT_EQ(v.z, p.z);
}

TEST_F(AnimatedObjectTest, BlendsPositionsAlongTheLineBetweenTwoKeyFrames) {
    KeyFrames frames = FourFrames();
    ASSERT_TRUE(bot.CreateFromObjects(4, frames));
    frames[0]->PutVector(0, {0, 0, 0});
    frames[1]->PutVector(0, {2, 4, 6});
    // The percent is not limited to 0 to 100. At 150 the blend runs past the second frame, 0 + (2
    // - 0) * 1.5 = 3 in x, and at -50 it goes the other way to -1.
    const struct {
        float percent;
        Vector3 expected;
    } cases[] = {{50, {1, 2, 3}}, {0, {0, 0, 0}}, {100, {2, 4, 6}}, {150, {3, 6, 9}}, {-50, {-1, -2, -3}}};
    for (const auto& c : cases) {
        Zi3vObject* blend = bot.CalcAnimObject(0, 1, c.percent);
        ASSERT_EQ(blend, &bot.GetAnimObj());
        ExpectAt(blend->GetVertex(0), c.expected);
    }
    // Every other vertex blends the same way; texture coordinates stay.
    Zi3vObject* blend = bot.CalcAnimObject(0, 1, 25);
    // Vertex 0 was placed by hand above, so the loop starts at 1. The first face goes from x 1 to
    // 2 and gives 1.25, which a float holds exactly, so EXPECT_EQ is enough.
    for (int32_t i = 1; i < blend->VertexCount(); ++i) {
        const float a = frames[0]->GetVertex(i).x, b = frames[1]->GetVertex(i).x;
        EXPECT_EQ(blend->GetVertex(i).x, a + (b - a) * 0.25f) << i;
        EXPECT_EQ(blend->GetVertex(i).tu, frames[0]->GetVertex(i).tu) << i;
    }
}

TEST_F(AnimatedObjectTest, BlendingAKeyFrameWithItselfGivesItsPositions) {
    KeyFrames frames = FourFrames();
    ASSERT_TRUE(bot.CreateFromObjects(4, frames));
    // The two ends are equal, so their difference is zero and even a percent far outside the range
    // changes nothing.
    for (const float percent : {0.0f, 37.5f, 250.0f, -80.0f}) {
        Zi3vObject* blend = bot.CalcAnimObject(2, 2, percent);
        ASSERT_NE(blend, nullptr);
        for (int32_t i = 0; i < blend->VertexCount(); ++i) {
            ExpectAt(blend->GetVertex(i), VertexPosition(frames[2]->GetVertex(i)));
        }
    }
}

TEST_F(AnimatedObjectTest, DifferentVertexCountsGiveNoneAndLeaveTheBlendMesh) {
    KeyFrames frames = FourFrames();
    // One face makes 6 vertices against the other frames' 12. The list is still accepted, since
    // the counts are compared only when two frames are blended.
    frames[3] = LoadFrame("Dead", {{0, 0, 1, 9}});
    ASSERT_TRUE(bot.CreateFromObjects(4, frames));
    ASSERT_NE(bot.CalcAnimObject(0, 1, 30), nullptr);
    const std::vector<Vertex> before = bot.GetAnimObj().GetRenderVertex();
    // The odd frame is tried as the second and then as the first of the pair, and neither call may
    // write part of a blend before giving up.
    EXPECT_EQ(bot.CalcAnimObject(0, 3, 50), nullptr);
    EXPECT_EQ(bot.CalcAnimObject(3, 1, 50), nullptr);
    const std::vector<Vertex> after = bot.GetAnimObj().GetRenderVertex();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x) << i;
    }
}

TEST_F(AnimatedObjectTest, IndexesOutsideTheKeyFrameListGiveNone) {
    ASSERT_TRUE(bot.CreateFromObjects(4, FourFrames()));
    EXPECT_EQ(bot.CalcAnimObject(4, 0, 50), nullptr);
    EXPECT_EQ(bot.CalcAnimObject(0, -1, 50), nullptr);
    EXPECT_EQ(bot.GetKeyFrameObj(4), nullptr);
    EXPECT_EQ(bot.GetKeyFrameObj(-1), nullptr);
}

// The caller may reload its key frames with more faces than the blend mesh
// was read with: the blend fills what the blend mesh has and no more.
TEST_F(AnimatedObjectTest, BlendMeshWithFewerVerticesIsFilledAsFarAsItGoes) {
    KeyFrames frames = FourFrames();
    ASSERT_TRUE(bot.CreateFromObjects(4, frames));
    const std::vector<FaceSpec> bigger = {{0, 0, 1, 1}, {1, 0, 1, 2}, {2, 0, 1, 3}};
    // Reloading into the same objects keeps the pointers already handed over valid. Both frames
    // now have 18 vertices, so they match each other while the blend mesh keeps its 12.
    ASSERT_TRUE(frames[0]->CreateFromFile(WriteMesh("Big0", bigger), false));
    ASSERT_TRUE(frames[1]->CreateFromFile(WriteMesh("Big1", bigger), false));
    frames[1]->VertexMove({10, 0, 0});
    Zi3vObject* blend = bot.CalcAnimObject(0, 1, 50);
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->VertexCount(), 12);
    // Vertex 11 is the last corner of the second face, x 2 in one frame and 12 in the moved one,
    // so halfway is 7.
    EXPECT_FLOAT_EQ(blend->GetVertex(11).x, frames[0]->GetVertex(11).x + 5);
}

// The animation blends the caller's key frames as they stand now: what the
// caller changes in a key frame shows in the next blend.
TEST_F(AnimatedObjectTest, KeyFramesAreTheCallersObjects) {
    KeyFrames frames = FourFrames();
    ASSERT_TRUE(bot.CreateFromObjects(4, frames));
    EXPECT_EQ(bot.ObjCount(), 4);
    EXPECT_EQ(bot.GetKeyFrameObj(2), frames[2]);
    // Copies, so that the moves below do not change the expected values.
    const Vertex before1 = frames[1]->GetVertex(0);
    const Vertex before2 = frames[2]->GetVertex(0);
    frames[2]->VertexMove({0, 0, 4});
    Zi3vObject* blend = bot.CalcAnimObject(2, 2, 0);
    ASSERT_NE(blend, nullptr);
    ExpectAt(blend->GetVertex(0), {before2.x, before2.y, before2.z + 4});
    frames[1]->VertexMove({2, 0, 0});
    blend = bot.CalcAnimObject(1, 2, 50);
    ASSERT_NE(blend, nullptr);
    // Frame 1 stands at x 4 after its move and frame 2 at x 3, giving 3.5. In z, 0.5 and 4.5 give
    // 2.5.
    ExpectAt(blend->GetVertex(0),
             {(before1.x + 2 + before2.x) / 2, (before1.y + before2.y) / 2, (before1.z + before2.z + 4) / 2});
}

// The blend mesh comes from key frame 0's file, not from key frame 0 as the
// caller left it.
TEST_F(AnimatedObjectTest, BlendMeshIsReadFromKeyFrameZerosFile) {
    KeyFrames frames = FourFrames();
    // Changes frame 0 in memory only. The blend mesh must still show the file's values, x 1 at the
    // first vertex and corner number 5 in the last one's y.
    frames[0]->Central(true, true, true);
    ASSERT_TRUE(bot.CreateFromObjects(4, frames));
    Zi3vObject& blend = bot.GetAnimObj();
    EXPECT_EQ(blend.VertexFile, frames[0]->VertexFile);
    EXPECT_EQ(blend.VertexCount(), 12);
    EXPECT_EQ(blend.GetVertex(0).x, 1);
    EXPECT_EQ(blend.GetVertex(11).y, 5);
    EXPECT_EQ(engine.Renderer().LightsInUse(), 0);
}

// A count must be at least 1 and no larger than the list, and no frame within it may be null.
TEST_F(AnimatedObjectTest, CreateFromObjectsRefusesBadKeyFrameLists) {
    KeyFrames frames = FourFrames();
    EXPECT_FALSE(bot.CreateFromObjects(0, frames));
    EXPECT_FALSE(bot.CreateFromObjects(5, frames));
    EXPECT_FALSE(bot.CreateFromObjects(2, {frames[0], nullptr}));
    // A key frame that was never loaded names no file to read.
    EXPECT_FALSE(bot.CreateFromObjects(1, {std::make_shared<Zi3vObject>(engine)}));
}

TEST_F(AnimatedObjectTest, MovesAndRotationsReachEveryKeyFrameAndTheBlendMesh) {
    KeyFrames frames = FourFrames();
    ASSERT_TRUE(bot.CreateFromObjects(4, frames));
    bot.MoveTo({5, 0, 7});
    bot.Move({0, 1, 0});
    std::vector<Vertex> before;
    for (const auto& frame : frames) {
        before.push_back(frame->GetVertex(0));
    }
    // The blend mesh goes last here and in the list of meshes below, because the two are compared
    // by index.
    before.push_back(bot.GetAnimObj().GetVertex(0));
    const EulerAngles yaw{0, 1, 0};
    bot.Rotate(yaw);
    std::vector<Zi3vObject*> meshes;
    for (const auto& frame : frames) {
        meshes.push_back(frame.get());
    }
    meshes.push_back(&bot.GetAnimObj());
    for (size_t m = 0; m < meshes.size(); ++m) {
        EXPECT_EQ(meshes[m]->GetPosition().x, 5) << m;
        EXPECT_EQ(meshes[m]->GetPosition().y, 1) << m;
        EXPECT_EQ(meshes[m]->GetPosition().z, 7) << m;
        // Vertices are relative to the mesh's position, so the expected value is the old vertex
        // rotated, without adding (5, 1, 7). No blend was made since loading, so the blend mesh
        // must have been rotated itself.
        ExpectAt(meshes[m]->GetVertex(0), RotateVector(VertexPosition(before[m]), yaw));
    }
}

}  // namespace
