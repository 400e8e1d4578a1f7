// The generated meshes, their companion files, bitmaps and sounds: every
// reference resolves, the formats are the ones the game loads, and the
// bot's key frames can be blended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "AssetFiles.h"

namespace {

using assettest::AssetsDir;
using assettest::ObjectFile;
using assettest::ReadItems;
using assettest::ReadObjectFile;

// Base names, spaces included: each one has an .obj and a .lig file in the Objects folder.
const char* const OBJECTS[] = {"Landscape",     "Weapon",       "Bullet",   "Bot Stand",
                               "Bot StepRight", "Bot StepLeft", "Bot Died", "Blood"};
const char* const BOT_FRAMES[] = {"Bot Stand", "Bot StepRight", "Bot StepLeft", "Bot Died"};

// A power of two has a single bit set, which value - 1 clears: 64 & 63 is 0, but 96 & 95 is 64.
// Zero would pass the bit test, so it is excluded first.
bool PowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

// A 24-bit uncompressed bitmap, as the texture loader and the start window need.
void ExpectPlainBitmap(const std::filesystem::path& path) {
    const assettest::BitmapHeader header = assettest::ReadBitmapHeader(path);
    EXPECT_EQ(header.BitsPerPixel, 24) << path;
    EXPECT_EQ(header.Compression, 0u) << path;
    EXPECT_GT(header.Height, 0) << path << " is not stored bottom-up";
}

class EveryObject : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryObject, ResolvesItsLightTextureAndMaterialFiles) {
    const std::string name = GetParam();
    const ObjectFile object = ReadObjectFile(name);
    ASSERT_GT(object.Faces.size(), 0u);
    ASSERT_LE(object.Faces.size(), 5461u);

    const std::vector<std::string> lights = ReadItems(AssetsDir() / "Objects" / (name + ".lig"));
    ASSERT_FALSE(lights.empty());
    // The first item is the number of lights and 26 items follow for each, so a file with one
    // light has 27.
    EXPECT_EQ(lights.size(), 1 + 26 * std::stoul(lights[0])) << name << ".lig";

    const std::vector<std::string> textures = ReadItems(AssetsDir() / "Textures" / object.TextureList);
    ASSERT_FALSE(textures.empty());
    const int textureCount = std::stoi(textures[0]);
    // The count is followed by one file name per texture. The check is fatal because the loop
    // below indexes up to the count.
    ASSERT_EQ(textures.size(), 1u + static_cast<size_t>(textureCount));
    for (int i = 1; i <= textureCount; i++) {
        const auto path = AssetsDir() / "Textures" / textures[static_cast<size_t>(i)];
        ExpectPlainBitmap(path);
        const assettest::BitmapHeader header = assettest::ReadBitmapHeader(path);
        EXPECT_TRUE(PowerOfTwo(header.Width) && PowerOfTwo(header.Height)) << path;
    }

    const std::vector<std::string> materials = ReadItems(AssetsDir() / "Materials" / object.MaterialFile);
    ASSERT_FALSE(materials.empty());
    const int materialCount = std::stoi(materials[0]);
    // Same scheme as the lights, with 17 items a material: two materials make 35 items.
    ASSERT_EQ(materials.size(), 1u + 17u * static_cast<size_t>(materialCount));

    for (const assettest::ObjectFace& face : object.Faces) {
        EXPECT_TRUE(face.Cull >= 1 && face.Cull <= 3);
        // Face indices start at zero although the names start at item 1, so texture 0 is
        // textures[1] and the highest valid index is the count minus one.
        EXPECT_TRUE(face.Texture >= 0 && face.Texture < textureCount);
        EXPECT_TRUE(face.Material >= 0 && face.Material < materialCount);
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, EveryObject, ::testing::ValuesIn(OBJECTS));

// Blending pairs faces by their position in the file, so each frame is held against the first one
// face by face. Corner positions may differ; the cull mode, texture and material may not.
TEST(BotKeyFrames, ShareFacesInTheSameOrder) {
    const ObjectFile stand = ReadObjectFile(BOT_FRAMES[0]);
    for (const char* name : BOT_FRAMES) {
        const ObjectFile frame = ReadObjectFile(name);
        // Fatal, since the loop below indexes this frame with the face numbers of the first.
        ASSERT_EQ(frame.Faces.size(), stand.Faces.size()) << name;
        EXPECT_EQ(frame.TextureList, stand.TextureList) << name;
        EXPECT_EQ(frame.MaterialFile, stand.MaterialFile) << name;
        for (size_t f = 0; f < stand.Faces.size(); f++) {
            EXPECT_EQ(frame.Faces[f].Cull, stand.Faces[f].Cull) << name << " face " << f;
            EXPECT_EQ(frame.Faces[f].Texture, stand.Faces[f].Texture) << name << " face " << f;
            EXPECT_EQ(frame.Faces[f].Material, stand.Faces[f].Material) << name << " face " << f;
        }
    }
}

struct Extent {
    // The limits start inverted so that the first corner replaces them all. An object without
    // faces keeps these values.
    double MinX = 1e9, MaxX = -1e9, MinY = 1e9, MaxY = -1e9, MinZ = 1e9, MaxZ = -1e9;
};

Extent ExtentOf(const ObjectFile& object) {
    Extent e;
    for (const auto& face : object.Faces) {
        for (const auto& c : face.Corners) {
            e.MinX = std::min(e.MinX, c.X), e.MaxX = std::max(e.MaxX, c.X);
            e.MinY = std::min(e.MinY, c.Y), e.MaxY = std::max(e.MaxY, c.Y);
            e.MinZ = std::min(e.MinZ, c.Z), e.MaxZ = std::max(e.MaxZ, c.Z);
        }
    }
    return e;
}

TEST(BotKeyFrames, StandOnTheFloorAndOnlyTheDeadOneLies) {
    // A level shot at eye height (2.8) must meet the standing bot, whose feet are at 0.
    for (const char* name : {"Bot Stand", "Bot StepRight", "Bot StepLeft"}) {
        const Extent e = ExtentOf(ReadObjectFile(name));
        EXPECT_NEAR(e.MinY, 0.0, 1e-4) << name;
        // The top must also clear 2.85, the eye height while firing that the level rules use, or a
        // level shot would pass over the bot.
        EXPECT_GT(e.MaxY, 2.85) << name;
        EXPECT_LE(e.MaxY, 3.2) << name;
    }
    const Extent dead = ExtentOf(ReadObjectFile("Bot Died"));
    EXPECT_NEAR(dead.MinY, 0.0, 1e-4);
    EXPECT_LT(dead.MaxY, 1.0);
}

TEST(Weapon, BarrelPointsAlongXAndLightZeroIsAWarmShortMuzzleFlash) {
    const Extent e = ExtentOf(ReadObjectFile("Weapon"));
    EXPECT_GT(e.MaxX - e.MinX, 1.0);
    // Length alone would not give a direction. A weapon 0.8 wide along Z has to be longer than 1.6
    // along X.
    EXPECT_GT(e.MaxX - e.MinX, 2.0 * (e.MaxZ - e.MinZ));

    const std::vector<std::string> items = ReadItems(AssetsDir() / "Objects" / "Weapon.lig");
    // 27 items are the count and the whole of light zero, which covers the fixed indices read
    // below.
    ASSERT_GE(items.size(), 27u);
    ASSERT_GE(std::stoi(items[0]), 1);
    const double red = std::stod(items[2]), green = std::stod(items[3]), blue = std::stod(items[4]);
    EXPECT_EQ(std::stoi(items[15]), 1) << "point light";
    EXPECT_TRUE(red >= green && green > blue) << "warm ambient colour";
    EXPECT_GT(std::stod(items[5]), 0.0) << "attenuation 0";
    EXPECT_LE(std::stod(items[21]), 8.0) << "short range";
}

TEST(BloodDecal, IsAFlatIrregularSplatAboutTwoAcrossOnADarkRedMaterial) {
    const ObjectFile blood = ReadObjectFile("Blood");
    const Extent e = ExtentOf(blood);
    EXPECT_LT(e.MaxY - e.MinY, 0.01);
    EXPECT_TRUE(e.MaxX - e.MinX > 1.5 && e.MaxX - e.MinX < 2.6);
    EXPECT_TRUE(e.MaxZ - e.MinZ > 1.5 && e.MaxZ - e.MinZ < 2.6);
    // Distinct positions seen from above; a corner shared by several triangles counts once. A
    // plain square gives only 4, however its faces are split.
    std::set<std::pair<double, double>> corners;
    for (const auto& face : blood.Faces) {
        // With each face on material 0, the colour check below speaks for the whole decal.
        EXPECT_EQ(face.Material, 0);
        for (const auto& c : face.Corners) {
            corners.insert({c.X, c.Z});
        }
    }
    EXPECT_GT(corners.size(), 8u) << "a splat, not a square";
    EXPECT_EQ(blood.MaterialFile, "Global.mat");

    const std::vector<std::string> global = ReadItems(AssetsDir() / "Materials" / "Global.mat");
    // The count and the 17 items of material 0.
    ASSERT_GE(global.size(), 18u);
    const double red = std::stod(global[2]), green = std::stod(global[3]), blue = std::stod(global[4]);
    EXPECT_TRUE(red > 2.0 * green && red > 2.0 * blue) << "material 0 is red";
    ExpectPlainBitmap(AssetsDir() / "Textures" / "Blood.bmp");
}

TEST(StartImages, LogoAndIconHaveTheirSizes) {
    ExpectPlainBitmap(AssetsDir() / "Start" / "Logo.bmp");
    ExpectPlainBitmap(AssetsDir() / "Start" / "Icon.bmp");
    ExpectPlainBitmap(AssetsDir() / "Data" / "Background.bmp");
    const assettest::BitmapHeader logo = assettest::ReadBitmapHeader(AssetsDir() / "Start" / "Logo.bmp");
    EXPECT_EQ(logo.Width, 397);
    EXPECT_EQ(logo.Height, 57);
    const assettest::BitmapHeader icon = assettest::ReadBitmapHeader(AssetsDir() / "Start" / "Icon.bmp");
    EXPECT_EQ(icon.Width, 32);
    EXPECT_EQ(icon.Height, 32);
}

// Loud moments: 5 ms windows whose peak passes half the file's peak after a
// quiet window (below a tenth of it).
int CountOnsets(const assettest::WaveFile& wave) {
    // 5 ms is 110 samples at 22050 Hz and 220 at 44100. The rate must be at least 200, otherwise
    // the window is 0 and the loop below never advances; the caller asserts the rate first.
    const size_t window = wave.SampleRate / 200;
    int peak = 1;
    for (const int16_t s : wave.Samples) {
        // Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    int onsets = 0;
    // Starts as true so that a file opening with a loud event has that event counted.
    bool quiet = true;
    // A last window that is not full is left out.
    for (size_t start = 0; start + window <= wave.Samples.size(); start += window) {
        int loudest = 0;
        for (size_t i = start; i < start + window; i++) {
            loudest = std::max(loudest, std::abs(static_cast<int>(wave.Samples[i])));
        }
        // Two thresholds keep one event from counting twice. With a peak of 20000 an onset needs
        // more than 10000, and the next one has to wait for a window below 2000; anything between
        // changes nothing.
        if (quiet && loudest > peak / 2) {
            onsets++;
            quiet = false;
        } else if (loudest < peak / 10) {
            quiet = true;
        }
    }
    return onsets;
}

// One sound and its expected pace. Both limits of the length are inclusive, so equal limits, as
// for Shoot.wav, demand exactly that length.
struct SoundCase {
    const char* File;
    double MinSeconds;
    double MaxSeconds;
    double EventsPerSecond;
};

class Sounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(Sounds, AreSeamless16BitLoopsAtTheirPace) {
    const SoundCase c = GetParam();
    const assettest::WaveFile wave = assettest::ReadWave(AssetsDir() / "Sounds" / c.File);
    EXPECT_EQ(wave.Format, 1);
    EXPECT_EQ(wave.Channels, 1);
    EXPECT_EQ(wave.BitsPerSample, 16);
    // Fatal, as the rate is the divisor below and sets the window size in CountOnsets.
    ASSERT_TRUE(wave.SampleRate == 22050 || wave.SampleRate == 44100);
    const double seconds = static_cast<double>(wave.Samples.size()) / wave.SampleRate;
    EXPECT_TRUE(seconds >= c.MinSeconds && seconds <= c.MaxSeconds) << seconds;
    // The loop seam: both ends silent, so no click when it wraps.
    EXPECT_LT(std::abs(wave.Samples.front()), 330);
    EXPECT_LT(std::abs(wave.Samples.back()), 330);
    // Rounding lets the length vary: Walk.wav gives 1.78 events at 0.8 s and 2.22 at 1.0 s, so 2
    // onsets are expected over its whole range. Shoot.wav has to give 10.
    EXPECT_EQ(CountOnsets(wave), static_cast<int>(std::lround(seconds * c.EventsPerSecond)));
}

INSTANTIATE_TEST_SUITE_P(Assets, Sounds,
                         ::testing::Values(SoundCase{"Shoot.wav", 1.0, 1.0, 10.0},
                                           SoundCase{"Walk.wav", 0.8, 1.0, 2.0 / 0.9}));

}  // namespace
