#pragma once
// Small readers for the generated content, local to these tests: text data
// files item by item, object files face by face, bitmap and wave headers.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assettest {

std::filesystem::path AssetsDir();

// Items separated by commas or line ends, leading spaces skipped, quotes
// around string items removed. Throws when the file cannot be read.
std::vector<std::string> ReadItems(const std::filesystem::path& path);
std::vector<double> ReadNumbers(const std::filesystem::path& path);

struct ObjectCorner {
    double X, Y, Z, Tu, Tv;
};

struct ObjectFace {
    int Cull = 0;
    int Texture = 0;
    int Material = 0;
    std::array<ObjectCorner, 6> Corners{};
};

struct ObjectFile {
    std::string TextureList;
    std::string MaterialFile;
    std::vector<ObjectFace> Faces;
};

// Reads Objects/<name>.obj; fails the calling test through an exception
// when the item count does not match the face count.
ObjectFile ReadObjectFile(const std::string& name);

struct BitmapHeader {
    int32_t Width = 0;
    int32_t Height = 0;
    uint16_t BitsPerPixel = 0;
    uint32_t Compression = 0;
};
BitmapHeader ReadBitmapHeader(const std::filesystem::path& path);

struct WaveFile {
    uint16_t Format = 0;
    uint16_t Channels = 0;
    uint32_t SampleRate = 0;
    uint16_t BitsPerSample = 0;
    std::vector<int16_t> Samples;
};
WaveFile ReadWave(const std::filesystem::path& path);

}  // namespace assettest
