/*
 * Finds the lowest and highest coordinate per axis in one pass, then subtracts their midpoint in a
 * second.
 */
#include "scene/Centring.h"

#include <algorithm>

void CentreBoundingBox(std::vector<Vertex>& vertices, bool CenX, bool CenY, bool CenZ) {
    if (vertices.empty()) {
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x from 2 to 6 has centre 4 and
    // ends as -2 to 2.
    Vector3 low{vertices.front().x, vertices.front().y, vertices.front().z};
    Vector3 high = low;
    for (const Vertex& v : vertices) {
        low = Vector3{std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = Vector3{std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    const Vector3 centre{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
    for (Vertex& v : vertices) {
        v.x = CenX ? v.x - centre.x : v.x;
        v.y = CenY ? v.y - centre.y : v.y;
        v.z = CenZ ? v.z - centre.z : v.z;
    }
}
