#pragma once
// The order in which a loaded mesh keeps its faces, and the table of
// contents over it. Faces are ordered by texture, then material, then cull
// mode with a plain exchange sort whose handling of equal keys decides the
// final order, so that order is reproduced exactly rather than with a
// stable or faster sort.
#include <cstdint>
#include <vector>

#include "scene/Records.h"

// Positions in the file's face list, in the order the mesh keeps them.
std::vector<int16_t> SortedFaceOrder(const std::vector<Face>& faces);

// One entry per maximal run of faces with equal texture, material and cull
// in the given order; each face owns six vertices.
std::vector<TocEntry> BuildToc(const std::vector<Face>& faces, const std::vector<int16_t>& order);
