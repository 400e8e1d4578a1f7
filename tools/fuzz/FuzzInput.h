#pragma once
// Shared by the fuzz targets: a scratch program directory that the fuzzed
// bytes are written into as data files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Renderer.h"

class FuzzScratch {
public:
    FuzzScratch();
    ~FuzzScratch();
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::string Write(const std::string& relativePath, std::string_view contents) const;

private:
    std::filesystem::path path;
};

// Splits the fuzzed bytes into up to `count` parts at the separator line
// "\n#\n", so one input can carry several related files.
std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size, size_t count);

// Hands every light slot back, the last first, so that each input takes its
// slots from 0 as a fresh program does.
void FreeLightSlots(EngineRenderer& renderer);
