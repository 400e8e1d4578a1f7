/*
 * Builds textured quads in memory and turns a finished mesh into object file text. AddBox and
 * AddSurface work out corner positions and texture coordinates and pass each quad to AddQuad,
 * which appends one Face, so repeated calls can build up a single mesh. AddSurface first slices
 * its two axes with TileCuts, then maps each slice onto the texture with RepeatCoordinates.
 * FormatObjectFile returns a string and leaves the writing to its caller.
 */
#include "Mesh.h"

#include <cmath>

#include "OutputFolder.h"

namespace assetgen {

void AddQuad(Mesh& mesh, int texture, int material, const Corner& a, const Corner& b, const Corner& c,
             const Corner& d) {
    Face face;
    face.Texture = texture;
    face.Material = material;
    // Corners a and c are stored twice because a face has no index list; both triangles run the
    // same way round.
    face.Corners = {a, b, c, a, c, d};
    mesh.Faces.push_back(face);
}

// min must hold the smaller value on each axis. With the y values swapped the side pictures would
// hang upside down and withBottom would drop the upper side.
void AddBox(Mesh& mesh, int texture, int material, const Vec3& min, const Vec3& max, bool withBottom) {
    const auto at = [](double x, double y, double z, double tu, double tv) {
        return Corner{{x, y, z}, tu, tv};
    };
    const double x0 = min.X, y0 = min.Y, z0 = min.Z;
    const double x1 = max.X, y1 = max.Y, z1 = max.Z;
    // Sides: texture v runs downward so pictures stand upright.
    AddQuad(mesh, texture, material, at(x0, y1, z0, 0, 0), at(x1, y1, z0, 1, 0), at(x1, y0, z0, 1, 1),
            at(x0, y0, z0, 0, 1));
    AddQuad(mesh, texture, material, at(x1, y1, z1, 0, 0), at(x0, y1, z1, 1, 0), at(x0, y0, z1, 1, 1),
            at(x1, y0, z1, 0, 1));
    AddQuad(mesh, texture, material, at(x0, y1, z1, 0, 0), at(x0, y1, z0, 1, 0), at(x0, y0, z0, 1, 1),
            at(x0, y0, z1, 0, 1));
    AddQuad(mesh, texture, material, at(x1, y1, z0, 0, 0), at(x1, y1, z1, 1, 0), at(x1, y0, z1, 1, 1),
            at(x1, y0, z0, 0, 1));
    AddQuad(mesh, texture, material, at(x0, y1, z1, 0, 0), at(x1, y1, z1, 1, 0), at(x1, y1, z0, 1, 1),
            at(x0, y1, z0, 0, 1));
    if (withBottom) {
        AddQuad(mesh, texture, material, at(x0, y0, z0, 0, 0), at(x1, y0, z0, 1, 0), at(x1, y0, z1, 1, 1),
                at(x0, y0, z1, 0, 1));
    }
}

// The cut positions of [from, to]: both ends and every multiple of step between them.
static std::vector<double> TileCuts(double from, double to, double step) {
    std::vector<double> cuts{from};
    // Cuts lie on multiples of step counted from zero, not from the start: 1 to 5 with step 2
    // gives 1, 2, 4, 5. The 1e-9 margins absorb rounding error, so an end that almost meets a
    // multiple doesn't produce a sliver tile. step must be positive.
    for (double cut = (std::floor(from / step + 1e-9) + 1.0) * step; cut < to - 1e-9; cut += step) {
        cuts.push_back(cut);
    }
    cuts.push_back(to);
    return cuts;
}

// Texture coordinates of the piece [from, to], which lies inside one repeat.
static std::pair<double, double> RepeatCoordinates(double from, double to, double span) {
    // The repeat is taken from the start alone, so a piece ending on a repeat's edge ends at 1 and
    // not at 0: 6 to 8 with span 4 gives 0.5 to 1.
    const double repeat = std::floor(from / span + 1e-9);
    return {from / span - repeat, to / span - repeat};
}

void AddSurface(Mesh& mesh, const Surface& s) {
    const std::vector<double> us = TileCuts(s.U0, s.U1, s.TileSize);
    const std::vector<double> vs = TileCuts(s.V0, s.V1, s.TileSize);
    const auto corner = [&s](double u, double v, double tu, double tv) {
        return Corner{s.Origin + s.U * u + s.V * v, tu, tv};
    };
    for (size_t j = 0; j + 1 < vs.size(); j++) {
        const auto [tv0, tv1] = RepeatCoordinates(vs[j], vs[j + 1], s.TextureSpan);
        for (size_t i = 0; i + 1 < us.size(); i++) {
            const auto [tu0, tu1] = RepeatCoordinates(us[i], us[i + 1], s.TextureSpan);
            AddQuad(mesh, s.Texture, s.Material, corner(us[i], vs[j], tu0, tv0),
                    corner(us[i + 1], vs[j], tu1, tv0), corner(us[i + 1], vs[j + 1], tu1, tv1),
                    corner(us[i], vs[j + 1], tu0, tv1));
        }
    }
}

std::string FormatObjectFile(const Mesh& mesh) {
    std::string text = std::to_string(mesh.Faces.size()) + "\n" + Quoted(mesh.TextureList) + "\n" +
                       Quoted(mesh.MaterialFile) + "\n";
    for (const Face& face : mesh.Faces) {
        // A line holds 33 items: three integers, then five numbers for each of the six corners.
        std::vector<std::string> items{std::to_string(face.Cull), std::to_string(face.Texture),
                                       std::to_string(face.Material)};
        for (const Corner& c : face.Corners) {
            for (const double value : {c.Position.X, c.Position.Y, c.Position.Z, c.Tu, c.Tv}) {
                items.push_back(FormatNumber(value));
            }
        }
        text += JoinItems(items) + "\n";
    }
    return text;
}

}  // namespace assetgen
