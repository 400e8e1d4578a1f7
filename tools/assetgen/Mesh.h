#pragma once
// Faces as the object file stores them: a quad split into two triangles,
// each corner with position and texture coordinate.
#include <array>
#include <string>
#include <vector>

#include "Geometry.h"

namespace assetgen {

// Device cull modes as the object file stores them. Every generated face is
// drawn from both sides: meshes are seen from inside and outside, and the
// dead bot's key frame turns the body over.
constexpr int CULL_NONE = 1;

struct Corner {
    Vec3 Position;
    double Tu = 0.0;
    double Tv = 0.0;
};

struct Face {
    int Cull = CULL_NONE;
    int Texture = 0;
    int Material = 0;
    // Triangle 0 corners 0, 1, 2, then triangle 1 corners 0, 1, 2.
    std::array<Corner, 6> Corners;
};

struct Mesh {
    std::string TextureList;
    std::string MaterialFile;
    std::vector<Face> Faces;
};

// Adds the quad a-b-c-d (in order around its edge) as triangles a-b-c and a-c-d.
void AddQuad(Mesh& mesh, int texture, int material, const Corner& a, const Corner& b, const Corner& c,
             const Corner& d);

// Adds the six sides of an axis-aligned box, each showing the whole texture.
// With withBottom false the side facing -y is left out (things standing on the floor).
void AddBox(Mesh& mesh, int texture, int material, const Vec3& min, const Vec3& max, bool withBottom = true);

// A flat rectangle Origin + u * U + v * V for u in [U0, U1] and v in [V0, V1],
// cut into tiles no bigger than TileSize so that per-vertex lighting can show
// pools of light. The texture repeats every TextureSpan units along both axes;
// TextureSpan must be a multiple of TileSize so that every tile stays inside
// one repeat and its coordinates stay within 0..1.
struct Surface {
    Vec3 Origin;
    Vec3 U;
    Vec3 V;
    double U0 = 0.0;
    double U1 = 0.0;
    double V0 = 0.0;
    double V1 = 0.0;
    double TileSize = 2.0;
    double TextureSpan = 4.0;
    int Texture = 0;
    int Material = 0;
};
void AddSurface(Mesh& mesh, const Surface& surface);

// The object file: face count, texture-list name, material-file name, then
// one face per line.
std::string FormatObjectFile(const Mesh& mesh);

}  // namespace assetgen
