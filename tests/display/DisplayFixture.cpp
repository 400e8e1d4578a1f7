/*
 * Supplies what the display tests share: small bitmap and wave files, simple geometry, and an
 * engine with its screen and renderer open. The file writers build their headers field by field
 * through Put16 and Put32, so the bytes come out the same on any host. DisplayTest runs the
 * bring-up steps in SetUp; a test then sets the camera, draws one scene and reads the back buffer,
 * usually judging colours with a tolerance.
 */
#include "DisplayFixture.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/Math.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace displaytest {

namespace {

// Low byte first, as both file formats require: 0x1234 is written as 34 12.
void Put16(std::ofstream& out, uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace

void WriteBitmap(const std::filesystem::path& path, int32_t width, int32_t height, const RgbOf& color) {
    // Bitmap rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16,
    // width 4 needs 12 and stays at 12.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::ofstream out(path, std::ios::binary);
    out.write("BM", 2);
    // The pixels start after a 14-byte file header and a 40-byte info header, 54 bytes in all.
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    // The remaining six info fields: the second is the image size, and the first being 0 means no
    // compression.
    for (int field = 0; field < 6; ++field) {
        Put32(out, field == 1 ? imageBytes : 0);
    }
    // Bitmaps store the bottom row first, each pixel as blue, green, red.
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t rgb = color(x, y);
            const char pixel[3] = {static_cast<char>(rgb & 0xFF), static_cast<char>((rgb >> 8) & 0xFF),
                                   static_cast<char>((rgb >> 16) & 0xFF)};
            out.write(pixel, 3);
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad) {
            out.put(0);
        }
    }
}

void WriteWave(const std::filesystem::path& path, int32_t frames,
               const std::function<int16_t(int32_t)>& sample) {
    constexpr uint32_t RATE = 44100;
    constexpr uint16_t CHANNELS = 2;
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * CHANNELS * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36. For 4410
    // frames the data is 17640 bytes and this field 17676.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, CHANNELS);
    Put32(out, RATE);
    Put32(out, RATE * CHANNELS * 2);
    Put16(out, CHANNELS * 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (int32_t frame = 0; frame < frames; ++frame) {
        // The cast keeps the bit pattern, so -1 is stored as 0xFFFF.
        const auto value = static_cast<uint16_t>(sample(frame));
        Put16(out, value);
        Put16(out, value);
    }
}

// Expects x0 < x1 and y0 < y1; swapping just one pair reverses the winding. World y points up
// while tv runs down, so y1 gets tv 0. The two shared corners are repeated because the list is
// drawn without indices.
std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, float z, Vector3 normal) {
    const auto corner = [&](float x, float y, float tu, float tv) {
        return Vertex{x, y, z, normal.x, normal.y, normal.z, tu, tv};
    };
    const Vertex topLeft = corner(x0, y1, 0, 0);
    const Vertex topRight = corner(x1, y1, 1, 0);
    const Vertex bottomLeft = corner(x0, y0, 0, 1);
    const Vertex bottomRight = corner(x1, y0, 1, 1);
    return {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft};
}

MaterialRecord EmissiveMaterial(float r, float g, float b) {
    MaterialRecord material;
    material.emissive = ColorValue{r, g, b, 1.0f};
    return material;
}

// Each channel is compared on its own and the top byte is ignored, so 0xFF000000 matches 0.
bool NearColor(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return false;
        }
    }
    return true;
}

void DisplayTest::SetUp() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform = CreateSdlPlatform(folder.Path().string());
    engine = std::make_unique<Zi3v>(*platform);
    // A failed assertion leaves SetUp at once and the test body is skipped, but TearDown still
    // runs.
    ASSERT_TRUE(engine->ProbeScreen());
    engine->ScreenSize = ScreenSizeValue{SCREEN_WIDTH, SCREEN_HEIGHT};
    ASSERT_TRUE(engine->OpenScreen(platform::FontDesc{"Courier New", 24.0f, true, false}));
    ASSERT_TRUE(engine->CreateRenderer());
}

void DisplayTest::TearDown() {
    // Still null if creating the platform threw in SetUp.
    if (engine) {
        engine->Shutdown();
    }
}

void DisplayTest::LookAlongZ() {
    engine->SetProjection(0.01f, 1000.0f);
    engine->SetCamera(Vector3{0, 0, 0}, Vector3{0, 0, 1});
}

void DisplayTest::DrawScene(const std::vector<Vertex>& triangles, uint32_t clearColor) {
    platform::Renderer& renderer = *engine->Renderer;
    renderer.BeginScene();
    // Resetting depth to 1.0 keeps an earlier scene from hiding this one.
    renderer.Clear(engine->ClearRect, platform::CLEAR_TARGET | platform::CLEAR_DEPTH, clearColor, 1.0f);
    // The count is in vertices: one Quad passes 6, not 2.
    renderer.DrawTriangles(triangles.data(), static_cast<int32_t>(triangles.size()));
    renderer.EndScene();
}

sdlplatform::testing::SurfacePixels DisplayTest::BackBufferPixels() {
    return sdlplatform::testing::ReadSurfacePixels(*engine->BackBuffer);
}

}  // namespace displaytest
