// The camera a game frame draws with, read from the view matrix the device
// was given: it stands at the player's eye and looks along the view's
// pitch and yaw, with the picture's up towards the sky. The expectations
// come from the rotation convention: at pitch p and yaw y the forward
// direction is (-cos p sin y, sin p, cos p cos y), right of it lies
// (cos y, 0, sin y), and up in the picture is what is left of the world's
// up once the forward part is taken off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameplayLevel.h"
#include "game/GameLoop.h"

namespace {

using testplatform::Keys;

struct CameraCase {
    const char* name;
    Vector3 eye;
    float pitch;
    float yaw;
};

Vector3 Plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// A point taken through the view matrix, as a row vector.
Vector3 InCamera(const Matrix& view, const Vector3& p) {
    Vector3 out;
    float* const coordinates[3] = {&out.x, &out.y, &out.z};
    for (int column = 0; column < 3; ++column) {
        *coordinates[column] =
            p.x * view.m[0][column] + p.y * view.m[1][column] + p.z * view.m[2][column] + view.m[3][column];
    }
    return out;
}

class CameraTest : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraTest, FrameLooksFromTheEyeAlongTheView) {
    const CameraCase& c = GetParam();
    GameTestEnvironment env;
    gameplaytest::LoadMiniLevel(env);
    Game& game = *env.game;
    game.player.Position = {c.eye.x, 0, c.eye.z};
    game.player.Eye = c.eye;
    game.player.View = {c.pitch, c.yaw, 0};
    // One frame drawn, the next ends at once: nothing moves in between.
    env.World().keyboardReads = {Keys({}), Keys({platform::KEY_ESCAPE}), Keys({})};
    RunGame(game);
    ASSERT_EQ(env.World().transforms.count(platform::TransformKind::View), 1u) << "no camera was set";
    const Matrix& view = env.World().transforms[platform::TransformKind::View];

    const float cp = std::cos(c.pitch), sp = std::sin(c.pitch);
    const float cy = std::cos(c.yaw), sy = std::sin(c.yaw);
    const Vector3 forward = {-cp * sy, sp, cp * cy};
    const Vector3 right = {cy, 0, sy};
    const Vector3 up = {sp * sy, cp, -sp * cy};
    struct Sight {
        const char* what;
        Vector3 world;
        Vector3 camera;
    };
    const std::vector<Sight> sights = {
        {"the eye", c.eye, {0, 0, 0}},
        {"a point ahead", Plus(c.eye, {3 * forward.x, 3 * forward.y, 3 * forward.z}), {0, 0, 3}},
        {"a point to the right", Plus(c.eye, right), {1, 0, 0}},
        {"a point above", Plus(c.eye, up), {0, 1, 0}},
    };
    for (const Sight& sight : sights) {
        const Vector3 seen = InCamera(view, sight.world);
        EXPECT_NEAR(seen.x, sight.camera.x, 1e-4f) << sight.what;
        EXPECT_NEAR(seen.y, sight.camera.y, 1e-4f) << sight.what;
        EXPECT_NEAR(seen.z, sight.camera.z, 1e-4f) << sight.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, CameraTest,
                         ::testing::Values(CameraCase{"Level", {20, 2.8f, 20}, 0, 0},
                                           CameraCase{"UpAndLeft", {12, 2.85f, 30}, 0.4f, 0.9f},
                                           CameraCase{"LowestBehind", {30, 2.8f, 15}, -1.0f, 3.1415f},
                                           CameraCase{"HighestRight", {40, 2.8f, 50}, 1.0f, 4.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
