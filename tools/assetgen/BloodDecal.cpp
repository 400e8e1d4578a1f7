// The blood pool template and the shared Global.mat whose material 0 it uses.
#include <cmath>
#include <numbers>

#include "Families.h"
#include "ObjectSet.h"
#include "Random.h"
#include "Textures.h"

namespace assetgen {

// An irregular splat about 2 across, flat at y 0: a fan of twelve triangles
// (six faces) around the centre with a ragged rim, and one loose drop.
static Mesh BuildBlood() {
    Mesh mesh{"Blood.lst", "Global.mat", {}};
    constexpr int rimPoints = 12;
    Random random(0xB100D);
    std::vector<Corner> rim;
    const auto at = [](double x, double z) { return Corner{{x, 0.0, z}, 0.5 + x / 2.4, 0.5 + z / 2.4}; };
    for (int i = 0; i < rimPoints; i++) {
        const double angle = 2.0 * std::numbers::pi * i / rimPoints;
        const double radius = random.Between(0.65, 1.05);
        rim.push_back(at(radius * std::cos(angle), radius * std::sin(angle)));
    }
    const Corner centre = at(0.0, 0.0);
    for (int i = 0; i < rimPoints; i += 2) {
        Face face;
        face.Corners = {centre, rim[i], rim[i + 1], centre, rim[i + 1], rim[(i + 2) % rimPoints]};
        mesh.Faces.push_back(face);
    }
    AddQuad(mesh, 0, 0, at(0.95, 0.55), at(1.15, 0.60), at(1.12, 0.78), at(0.98, 0.74));
    return mesh;
}

void WriteBloodDecal(const OutputFolder& out) {
    WriteObject(out, "Blood", BuildBlood(), {});
    WriteTextureList(out, "Blood.lst", {{"Blood.bmp", BloodTexture()}});
    // Material 0: dark red blood.
    WriteMaterials(out, "Global.mat", {{{0.7, 0.12, 0.12}, {0.7, 0.12, 0.12}, {0.25, 0.03, 0.03}}});
}

}  // namespace assetgen
