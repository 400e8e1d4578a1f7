#pragma once
// In-memory records of the object file formats.
#include <array>
#include <cstdint>

#include "engine/Drawing.h"
#include "engine/Types.h"

// Six vertices a face, numbered with 16-bit integers: 5461 x 6 = 32766 is
// the largest count that fits.
inline constexpr int16_t MAX_FACES = 5461;

struct Face {
    int16_t texture = 0;
    int16_t material = 0;
    int32_t cull = 0;
    // Triangle 0 corners 0, 1, 2, then triangle 1 corners 0, 1, 2.
    std::array<Vertex, 6> corners = {};
};

// One entry of a mesh's table of contents: a run of consecutive vertices
// drawn with one texture, material and cull mode, as the renderer's contract
// defines it.
using TocEntry = DrawRun;
