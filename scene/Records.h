#pragma once
// In-memory records of the object file formats.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Drawing.h"
#include "engine/Types.h"

// The length of a list as the files and the mesh classes count it: a 16-bit
// integer. Lists are filled from such counts, so none grows past what one
// can say; a longer one would report the largest count that fits.
template <typename List>
int16_t Count16(const List& list) {
    return static_cast<int16_t>(std::min<size_t>(list.size(), INT16_MAX));
}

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
