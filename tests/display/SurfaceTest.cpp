// Text, lines, copies and the flip chain on the real platform's surfaces,
// read back from video memory.
#include "DisplayFixture.h"

#include <algorithm>
#include <fstream>

using namespace displaytest;
using sdlplatform::testing::ReadSurfacePixels;
using sdlplatform::testing::SurfacePixels;

namespace {

// The wide tolerance also counts glyph pixels that are not quite pure white.
bool IsWhite(uint32_t rgb) { return NearColor(rgb, 0xFFFFFF, 60); }

// The bounds are inclusive. An empty box starts inside out, so the first pixel found sets all four
// sides; with a count of 0 the sides mean nothing.
struct Box {
    int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
};

// Scans the whole surface and widens the box by each matching pixel: ink at (20, 11) and (12, 15)
// gives left 12, top 11, right 20, bottom 15, count 2. The test is a plain function pointer, so a
// lambda passed here can't capture.
Box InkOf(const SurfacePixels& pixels, bool (*ink)(uint32_t)) {
    Box box;
    for (int32_t y = 0; y < pixels.height; ++y) {
        for (int32_t x = 0; x < pixels.width; ++x) {
            if (ink(pixels.At(x, y))) {
                box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                          std::max(box.bottom, y), box.count + 1};
            }
        }
    }
    return box;
}

class SurfaceTest : public DisplayTest {
protected:
    void ClearBackBuffer(uint32_t argb) {
        engine->Renderer->Clear(engine->ClearRect, platform::CLEAR_TARGET, argb, 1.0f);
    }
};

TEST_F(SurfaceTest, TimeTextPutsWhiteGlyphsOfA32PixelFontInTheBoxFromItsCorner) {
    ClearBackBuffer(0xFF000000);
    engine->BackBuffer->SetTextColor(platform::COLOR_WHITE);
    engine->BackBuffer->DrawText(10, 10, "Time: 1:31");

    const Box ink = InkOf(BackBufferPixels(), IsWhite);
    // Fatal, because with no ink the box keeps its starting values and the checks of its sides
    // would only confuse.
    ASSERT_GT(ink.count, 150);
    // Ten cells of Liberation Mono Bold's 19-pixel advance in a 32-pixel
    // line, starting at the corner.
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 14);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.right, 10 + 10 * 19);
    // The tenth character's cell starts at 10 + 9 * 19 = 181, so the ink has to reach into the
    // last cell: a narrower font or a cut-off text fails.
    EXPECT_GE(ink.right, 10 + 9 * 19);
    EXPECT_LE(ink.bottom, 10 + 32);
    // Cap height of a 24-point font at 96 dpi, about 21 pixels.
    EXPECT_GE(ink.bottom - ink.top, 18);
}

TEST_F(SurfaceTest, TextTakesTheForeColourOverWhatWasThere) {
    ClearBackBuffer(0xFF0000FF);
    engine->BackBuffer->SetTextColor(platform::COLOR_RED);
    engine->BackBuffer->DrawText(100, 100, "WELCOME");

    const SurfacePixels pixels = BackBufferPixels();
    const Box red = InkOf(pixels, [](uint32_t rgb) { return NearColor(rgb, 0xFF0000, 10); });
    EXPECT_GT(red.count, 100);
    EXPECT_GE(red.top, 100);
    // A corner away from the text keeps the blue, so drawing text neither clears nor tints the
    // rest of the surface.
    EXPECT_EQ(pixels.At(5, 5), 0x0000FFu);
}

TEST_F(SurfaceTest, LineLightsTheRowItNamesInTheForeColour) {
    ClearBackBuffer(0xFF000000);
    engine->BackBuffer->SetTextColor(platform::COLOR_RED);
    engine->BackBuffer->DrawLine(20, 100, 200, 100);

    const SurfacePixels pixels = BackBufferPixels();
    // The last probe is 199, not 200, which leaves open whether the line includes its end point.
    // The rows above and below must stay black, so the line is one pixel thick and not shifted.
    for (int32_t x : {20, 110, 199}) {
        EXPECT_EQ(pixels.At(x, 100), 0xFF0000u) << x;
        EXPECT_EQ(pixels.At(x, 99), 0u) << x;
        EXPECT_EQ(pixels.At(x, 101), 0u) << x;
    }
    EXPECT_EQ(pixels.At(10, 100), 0u);
}

TEST_F(SurfaceTest, FlipShowsTheBackBufferAndHandsBackTheOldPicture) {
    ClearBackBuffer(0xFF00FF00);
    engine->Primary->Flip();
    EXPECT_EQ(ReadSurfacePixels(*engine->Primary).At(320, 240), 0x00FF00u);

    ClearBackBuffer(0xFF0000FF);
    engine->Primary->Flip();
    EXPECT_EQ(ReadSurfacePixels(*engine->Primary).At(320, 240), 0x0000FFu);
    // Green was shown by the first flip and comes back with the second: the two surfaces trade
    // pictures, so after a flip the back buffer holds the previous picture and not a copy of the
    // visible one.
    EXPECT_EQ(BackBufferPixels().At(320, 240), 0x00FF00u);
}

TEST_F(SurfaceTest, DrawingOnTheVisibleSurfaceReachesTheWindowAtTheNextEventPump) {
    platform::WindowSystem& windows = platform->Windows();
    // Pumped once before counting, so that a presentation still pending from the set-up is not
    // taken for one of the test's own.
    windows.ProcessEvents();
    const int before = sdlplatform::testing::PresentCount(*engine->Primary);

    engine->BackBuffer->SetTextColor(platform::COLOR_WHITE);
    engine->BackBuffer->DrawText(10, 10, "hidden");
    // Text on the back buffer alone must not cause a presentation, since nothing visible has
    // changed.
    windows.ProcessEvents();
    EXPECT_EQ(sdlplatform::testing::PresentCount(*engine->Primary), before);

    engine->Primary->SetTextColor(platform::COLOR_WHITE);
    engine->Primary->DrawText(10, 10, "Start a new game");
    windows.ProcessEvents();
    EXPECT_EQ(sdlplatform::testing::PresentCount(*engine->Primary), before + 1);
    // The pump before this one presented the change, so a further pump with nothing new drawn must
    // leave the count alone.
    windows.ProcessEvents();
    EXPECT_EQ(sdlplatform::testing::PresentCount(*engine->Primary), before + 1);
}

TEST_F(SurfaceTest, BitmapCopiedOverTheWholeSurfaceKeepsItsQuartersInPlace) {
    const auto path = folder.Path() / "Quarters.bmp";
    WriteBitmap(path, 2, 2, [](int32_t x, int32_t y) {
        // Indexed row first: QUARTERS[0][1], green, is the top right pixel.
        constexpr uint32_t QUARTERS[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
        return QUARTERS[y][x];
    });
    const auto bitmap = engine->Screen->LoadBitmap(path.string(), platform::BitmapUse::Picture);
    EXPECT_EQ(bitmap->Width(), 2);
    EXPECT_EQ(bitmap->Height(), 2);

    engine->BackBuffer->CopyFrom(*bitmap);

    const SurfacePixels pixels = BackBufferPixels();
    // The 2 x 2 picture is stretched over 640 x 480. The probes stay 40 pixels from the edges, far
    // from the middle, where a smoothing stretch would blend neighbouring colours.
    EXPECT_EQ(pixels.At(40, 40), 0xFF0000u);
    EXPECT_EQ(pixels.At(600, 40), 0x00FF00u);
    EXPECT_EQ(pixels.At(40, 440), 0x0000FFu);
    EXPECT_EQ(pixels.At(600, 440), 0xFFFFFFu);
}

TEST_F(SurfaceTest, MissingOrBrokenBitmapIsRefused) {
    const auto broken = folder.Path() / "Broken.bmp";
    // The file begins with a bitmap's signature, BM, so a loader that checks only the first two
    // bytes would accept it.
    std::ofstream(broken) << "BM not really a bitmap";
    for (const auto& path : {folder.Path() / "Missing.bmp", broken}) {
        EXPECT_THROW(engine->Screen->LoadBitmap(path.string(), platform::BitmapUse::Picture),
                     platform::PlatformError)
            << path;
    }
}

TEST_F(SurfaceTest, OnlyTheVisibleSurfaceHasABackBufferAndFlips) {
    EXPECT_EQ(engine->Primary->BackBuffer(), engine->BackBuffer);
    EXPECT_THROW(engine->BackBuffer->BackBuffer(), platform::PlatformError);
    EXPECT_THROW(engine->BackBuffer->Flip(), platform::PlatformError);
}

}  // namespace
