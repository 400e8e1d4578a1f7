// The renderer on the real platform, checked on the pixels it leaves in
// the back buffer. With the game's projection and the camera at the origin
// looking along +z, a point (x, y, 10) lands at pixel
// (320 + 32 x, 240 - 24 y).
#include "DisplayFixture.h"

#include <ostream>
#include <string>

#include "engine/Math.h"

using namespace displaytest;
using sdlplatform::testing::SurfacePixels;

namespace {

constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t GREEN = 0x00FF00;

// The common start for the drawing tests: camera along +z and no culling, so a quad shows
// whichever way its triangles are wound. A test that needs another camera or cull mode sets it
// after this.
class RenderTest : public DisplayTest {
protected:
    // A fatal assertion in the base SetUp only returns from that function, so its failure has to
    // be asked for here. Without the early return the lines below would go on to use an engine
    // that may not have come up.
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        LookAlongZ();
        engine->Renderer->SetCullMode(platform::CULL_NONE);
    }

    void Use(const MaterialRecord& material) { engine->Renderer->SetMaterial(material); }
};

TEST_F(RenderTest, TexturedQuadShowsItsBitmapWithTheTopRowAtTvZero) {
    constexpr uint32_t TOP = 0xC81E3C;
    constexpr uint32_t BOTTOM = 0x145ADC;
    const auto path = folder.Path() / "Stripes.bmp";
    WriteBitmap(path, 8, 8, [&](int32_t, int32_t y) { return y < 4 ? TOP : BOTTOM; });
    engine->Renderer->SetTexture(engine->Screen->LoadBitmap(path.string(), platform::BitmapUse::Texture));
    Use(EmissiveMaterial(1, 1, 1));

    DrawScene(Quad(-5, -5, 5, 5, 10));

    const SurfacePixels pixels = BackBufferPixels();
    // The quad's y from -5 to 5 covers rows 120 to 360, with the stripes meeting at row 240. Row
    // 160 is y = 3.3, in the upper half, and row 320 is y = -3.3, in the lower, so a bitmap shown
    // upside down fails both checks.
    EXPECT_TRUE(NearColor(pixels.At(320, 240 - 80), TOP)) << std::hex << pixels.At(320, 160);
    EXPECT_TRUE(NearColor(pixels.At(320, 240 + 80), BOTTOM)) << std::hex << pixels.At(320, 320);
    // Column 100 is x = -6.9, left of the quad's edge at column 160.
    EXPECT_EQ(pixels.At(100, 240), BLACK);
}

// One row of the table below: the cull mode, the triangle's winding as seen on the screen, and
// whether it should be drawn.
struct CullCase {
    uint32_t mode;
    bool clockwiseOnScreen;
    bool drawn;
};

// CULL_COUNTERCLOCKWISE falls to the default, as would an unknown mode, so a fourth mode needs its
// own case to keep the test names unique.
const char* CullModeName(uint32_t mode) {
    switch (mode) {
        case platform::CULL_NONE: return "None";
        case platform::CULL_CLOCKWISE: return "Clockwise";
        default: return "CounterClockwise";
    }
}

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores.
// The first row becomes CullNone_ClockwiseTriangle.
std::string CullCaseName(const CullCase& c) {
    return std::string("Cull") + CullModeName(c.mode) +
           (c.clockwiseOnScreen ? "_ClockwiseTriangle" : "_CounterClockwiseTriangle");
}

// GoogleTest finds this by argument-dependent lookup and prints the readable name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CullCase& c, std::ostream* out) { *out << CullCaseName(c); }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one RenderTest already has.
class CullTest : public RenderTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(CullTest, CullModeRemovesTrianglesByTheirWindingOnScreen) {
    const CullCase& c = GetParam();
    // Top-left, top-right, bottom-left: clockwise on the screen.
    const Vertex topLeft{-5, 5, 10};
    const Vertex topRight{5, 5, 10};
    const Vertex bottomLeft{-5, -5, 10};
    // The same three corners both times; swapping the last two reverses the winding and leaves the
    // covered area unchanged.
    const std::vector<Vertex> triangle = c.clockwiseOnScreen
                                             ? std::vector<Vertex>{topLeft, topRight, bottomLeft}
                                             : std::vector<Vertex>{topLeft, bottomLeft, topRight};
    Use(EmissiveMaterial(0, 1, 0));
    engine->Renderer->SetCullMode(c.mode);

    DrawScene(triangle);

    // Pixel (240, 180) is the point (-2.5, 2.5), well inside the triangle. The screen's centre
    // would not do, as it lies on the slanted edge from (5, 5) to (-5, -5).
    EXPECT_EQ(BackBufferPixels().At(320 - 80, 240 - 60), c.drawn ? GREEN : BLACK);
}

// A mode names the winding it removes: CULL_CLOCKWISE drops the clockwise triangle and keeps the
// other, CULL_COUNTERCLOCKWISE does the reverse.
INSTANTIATE_TEST_SUITE_P(Modes, CullTest,
                         ::testing::Values(CullCase{platform::CULL_NONE, true, true},
                                           CullCase{platform::CULL_NONE, false, true},
                                           CullCase{platform::CULL_CLOCKWISE, true, false},
                                           CullCase{platform::CULL_CLOCKWISE, false, true},
                                           CullCase{platform::CULL_COUNTERCLOCKWISE, true, true},
                                           CullCase{platform::CULL_COUNTERCLOCKWISE, false, false}),
                         [](const ::testing::TestParamInfo<CullCase>& info) {
                             return CullCaseName(info.param);
                         });

// With the far quad drawn first, plain overpainting would give the right picture too; only the
// pass that draws the near quad first shows that depth decides.
TEST_F(RenderTest, NearerQuadHidesFartherOneInEitherDrawingOrder) {
    for (const bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near drawn first" : "far drawn first");
        platform::Renderer& renderer = *engine->Renderer;
        const std::vector<Vertex> nearQuad = Quad(-1, -1, 1, 1, 5);
        const std::vector<Vertex> farQuad = Quad(-10, -10, 10, 10, 20);
        const auto draw = [&](const std::vector<Vertex>& quad, const MaterialRecord& material) {
            renderer.SetMaterial(material);
            renderer.DrawTriangles(quad.data(), static_cast<int32_t>(quad.size()));
        };
        renderer.BeginScene();
        // Depth is cleared along with the colour in each pass, or the second pass would be tested
        // against the depths left by the first.
        renderer.Clear(engine->ClearRect, platform::CLEAR_TARGET | platform::CLEAR_DEPTH, 0, 1.0f);
        if (nearFirst) {
            draw(nearQuad, EmissiveMaterial(1, 0, 0));
            draw(farQuad, EmissiveMaterial(0, 1, 0));
        } else {
            draw(farQuad, EmissiveMaterial(0, 1, 0));
            draw(nearQuad, EmissiveMaterial(1, 0, 0));
        }
        renderer.EndScene();

        const SurfacePixels pixels = BackBufferPixels();
        // The scale goes with 1 / z. At z = 5 a unit is 64 pixels wide, so the near quad covers
        // columns 256 to 384; at z = 20 it is 16, so the far one covers 160 to 480. Column 200
        // therefore shows only the far quad.
        EXPECT_EQ(pixels.At(320, 240), RED);
        EXPECT_EQ(pixels.At(320 - 120, 240), GREEN);
    }
}

TEST_F(RenderTest, QuadTenUnitsAheadFillsTheCentreAtTheProjectionsScale) {
    Use(EmissiveMaterial(1, 0, 0));
    // x 2..4 lies right of the view axis in the left-handed world.
    std::vector<Vertex> quads = Quad(-1, -1, 1, 1, 10);
    const std::vector<Vertex> right = Quad(2, -1, 4, 1, 10);
    quads.insert(quads.end(), right.begin(), right.end());

    DrawScene(quads);

    const SurfacePixels pixels = BackBufferPixels();
    EXPECT_EQ(pixels.At(320, 240), RED);
    // The middle quad covers columns 288 to 352 and rows 216 to 264. These four points lie 4
    // pixels outside its edges, and the first two of the next group lie 4 pixels inside its
    // corners, so a slightly wrong scale fails one group or the other.
    for (const auto& [x, y] :
         {std::pair{284, 240}, std::pair{356, 240}, std::pair{320, 212}, std::pair{320, 268}}) {
        EXPECT_EQ(pixels.At(x, y), BLACK) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{292, 220}, std::pair{348, 260}, std::pair{416, 240}}) {
        EXPECT_EQ(pixels.At(x, y), RED) << x << "," << y;
    }
    // The mirror image of column 416, the middle of the right-hand quad. A flipped x axis would
    // paint it red.
    EXPECT_EQ(pixels.At(224, 240), BLACK);
}

TEST_F(RenderTest, YawOfAQuarterTurnLooksAlongMinusX) {
    const Vector3 look = RotateVector(Vector3{0, 0, 1}, EulerAngles{0, HALF_PI_VALUE, 0});
    engine->SetCamera(Vector3{0, 0, 0}, look);
    Use(EmissiveMaterial(1, 0, 0));
    // A wall across the -x axis, 10 units away.
    const std::vector<Vertex> wall = {{-10, 1, -1}, {-10, 1, 1},  {-10, -1, -1},
                                      {-10, 1, 1},  {-10, -1, 1}, {-10, -1, -1}};
    DrawScene(wall);
    EXPECT_EQ(BackBufferPixels().At(320, 240), RED);

    // This quad was straight ahead before the turn and is now off to the side. Black at the centre
    // also requires that the red wall of the first scene is gone.
    DrawScene(Quad(-1, -1, 1, 1, 10));
    EXPECT_EQ(BackBufferPixels().At(320, 240), BLACK);
}

TEST_F(RenderTest, ClearTouchesOnlyItsRectangleCountedFromTheTop) {
    platform::Renderer& renderer = *engine->Renderer;
    renderer.Clear(engine->ClearRect, platform::CLEAR_TARGET, 0xFF000000, 1.0f);
    // Rows counted from the bottom would put this rectangle at rows 430 to 479 and leave (50, 25)
    // black. The other two probes lie just right of it and just below it.
    renderer.Clear(platform::Rect{0, 0, 100, 50}, platform::CLEAR_TARGET, 0xFF0000FF, 1.0f);

    const SurfacePixels pixels = BackBufferPixels();
    EXPECT_EQ(pixels.At(50, 25), 0x0000FFu);
    EXPECT_EQ(pixels.At(150, 25), BLACK);
    EXPECT_EQ(pixels.At(50, 75), BLACK);
}

}  // namespace
