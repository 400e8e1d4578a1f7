#pragma once
// Centring of a vertex list on its bounding box, shared by the meshes and
// the decal template.
#include <vector>

#include "engine/Types.h"

// Moves the centre of the vertices' bounding box to 0 on the chosen axes;
// an empty list stays as it is.
void CentreBoundingBox(std::vector<Vertex>& vertices, bool CenX, bool CenY, bool CenZ);
