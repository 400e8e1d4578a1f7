#include "engine/FieldOfView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/Math.h"
#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"

namespace {

float Degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

struct ShapeCase {
    const char* shape;
    int32_t width;
    int32_t height;
    // The player's 90 degrees for 4:3, as the picture shows them.
    float horizontal;
    float vertical;
};

// A chosen angle is the 4:3 picture's: a wider picture sees more at the
// sides and exactly as much above and below.
TEST(FieldOfView, AChosenAngleIsWidenedForTheScreensShapeWithTheVerticalKept) {
    for (const ShapeCase& c :
         {ShapeCase{"4:3", 640, 480, 90.0f, 73.7398f}, ShapeCase{"16:9", 1920, 1080, 106.2602f, 73.7398f},
          ShapeCase{"21:9", 2560, 1080, 121.2845f, 73.7398f}}) {
        SCOPED_TRACE(c.shape);
        const FieldOfView view = FieldOfViewFor(90.0f, c.width, c.height);
        EXPECT_NEAR(Degrees(view.horizontal), c.horizontal, 1e-3f);
        EXPECT_NEAR(Degrees(view.vertical), c.vertical, 1e-3f);
        // The fixed view stays the game's quarter turn on both axes.
        const FieldOfView fixed = FieldOfViewFor(std::nullopt, c.width, c.height);
        EXPECT_EQ(fixed.horizontal, FIXED_FIELD_OF_VIEW);
        EXPECT_EQ(fixed.vertical, FIXED_FIELD_OF_VIEW);
    }
    // The ends of the range at 16:9, and a picture without area taken as 4:3.
    EXPECT_NEAR(Degrees(FieldOfViewFor(60.0f, 1600, 900).vertical), 46.8264f, 1e-3f);
    EXPECT_NEAR(Degrees(FieldOfViewFor(130.0f, 1600, 900).horizontal), 141.4474f, 1e-3f);
    EXPECT_NEAR(Degrees(FieldOfViewFor(75.0f, 0, 0).horizontal), 75.0f, 1e-3f);
}

// The renderer hands the backend the projection of the chosen view at the
// screen's size: the fixed view is the very matrix the game always set, and
// a view chosen after the projection is set takes its planes.
TEST(FieldOfView, TheRendererProjectsWithTheViewChosenForTheScreen) {
    testplatform::TestPlatform platform;
    platform.world.modes = {{1920, 1080, 32, 0}};
    Zi3v engine(platform);
    ASSERT_TRUE(engine.ProbeScreen());
    ASSERT_TRUE(engine.OpenScreen(ScreenSetup{{1920, 1080}, {}}));
    ASSERT_TRUE(engine.CreateRenderer());
    const auto projection = [&]() -> const Matrix& {
        return platform.world.transforms.at(platform::TransformKind::Projection);
    };

    engine.Renderer().SetProjection(0.01f, 1000.0f);
    Matrix always;
    ProjectionMatrix(always, 0.01f, 1000.0f, 1.570795f);
    EXPECT_EQ(std::memcmp(&projection(), &always, sizeof always), 0);

    engine.Renderer().SetFieldOfView(90.0f);
    const FieldOfView wide = FieldOfViewFor(90.0f, 1920, 1080);
    EXPECT_FLOAT_EQ(projection().m[0][0], 1.0f / std::tan(wide.horizontal / 2.0f));
    EXPECT_FLOAT_EQ(projection().m[1][1], 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(projection().m[3][2], always.m[3][2]);

    engine.Renderer().SetFieldOfView(std::nullopt);
    EXPECT_EQ(std::memcmp(&projection(), &always, sizeof always), 0);
}

}  // namespace
