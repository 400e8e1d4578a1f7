#pragma once
// The real platform brought up by the engine at 640 x 480 the way the start
// screen does it, in a program folder of its own, plus the files a test
// writes into it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Zi3v.h"
#include "support/TestFiles.h"
#include "tests/sdl/SdlTesting.h"

namespace displaytest {

constexpr int32_t SCREEN_WIDTH = 640;
constexpr int32_t SCREEN_HEIGHT = 480;

// Colours as 0x00RRGGBB, the way SurfacePixels reports them.
using RgbOf = std::function<uint32_t(int32_t x, int32_t y)>;

// An uncompressed 24-bit bitmap written byte by byte.
void WriteBitmap(const std::filesystem::path& path, int32_t width, int32_t height, const RgbOf& color);
// 16-bit stereo PCM at 44100 Hz; both channels carry sample(frame).
void WriteWave(const std::filesystem::path& path, int32_t frames,
               const std::function<int16_t(int32_t)>& sample);

// Two triangles covering x0..x1 and y0..y1 at depth z, clockwise on the
// screen, with tu, tv 0, 0 at the top-left corner.
std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, float z, Vector3 normal = {});
MaterialRecord EmissiveMaterial(float r, float g, float b);

bool NearColor(uint32_t actual, uint32_t expected, int tolerance = 2);

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Camera at the origin looking along +z with the game's projection.
    void LookAlongZ();
    // Clears the back buffer (colour and depth) and draws the triangles with the
    // current material, texture and cull mode in one scene.
    void DrawScene(const std::vector<Vertex>& triangles, uint32_t clearColor = 0xFF000000);
    sdlplatform::testing::SurfacePixels BackBufferPixels();

    TemporaryDirectory folder;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<Zi3v> engine;
};

}  // namespace displaytest
