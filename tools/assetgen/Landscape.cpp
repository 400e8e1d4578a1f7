// The level mesh: floor, ceiling, outer walls, the two cross walls with
// their windows and doorways, pillars, crates and the lamp fittings, plus
// the lamps' lights.
#include "Families.h"
#include "LevelLayout.h"
#include "Textures.h"

namespace assetgen {

enum LandscapeSkin { SKIN_FLOOR, SKIN_WALL, SKIN_CEILING, SKIN_CRATE, SKIN_PILLAR, SKIN_LAMP };

static const Vec3 ALONG_X{1.0, 0.0, 0.0};
static const Vec3 ALONG_Z{0.0, 0.0, 1.0};
static const Vec3 DOWN{0.0, -1.0, 0.0};

// A wall face in the plane z = z, from x0 to x1 and from floor height y0 to
// y1. Texture coordinates follow world x and the height below the ceiling,
// so the bricks of neighbouring pieces line up.
static void AddWallAlongX(Mesh& mesh, double z, double x0, double x1, double y0, double y1, double height) {
    AddSurface(
        mesh,
        {{0.0, height, z}, ALONG_X, DOWN, x0, x1, height - y1, height - y0, 2.0, 4.0, SKIN_WALL, SKIN_WALL});
}

static void AddWallAlongZ(Mesh& mesh, double x, double z0, double z1, double y0, double y1, double height,
                          int skin, double span) {
    AddSurface(mesh,
               {{x, height, 0.0}, ALONG_Z, DOWN, z0, z1, height - y1, height - y0, 2.0, span, skin, skin});
}

static void AddHorizontal(Mesh& mesh, double y, double x0, double x1, double z0, double z1, int skin) {
    AddSurface(mesh, {{0.0, y, 0.0}, ALONG_X, ALONG_Z, x0, x1, z0, z1, 2.0, 4.0, skin, skin});
}

// The faces around an opening that the cross wall's two faces leave open:
// the jambs, the sill and the lintel's underside.
static void AddOpening(Mesh& mesh, const Opening& opening, double z0, double z1, double height) {
    AddWallAlongZ(mesh, opening.X0, z0, z1, opening.Y0, opening.Y1, height, SKIN_WALL, 4.0);
    AddWallAlongZ(mesh, opening.X1, z0, z1, opening.Y0, opening.Y1, height, SKIN_WALL, 4.0);
    if (opening.Y0 > 0.0) {
        AddHorizontal(mesh, opening.Y0, opening.X0, opening.X1, z0, z1, SKIN_WALL);
    }
    AddHorizontal(mesh, opening.Y1, opening.X0, opening.X1, z0, z1, SKIN_WALL);
}

static void AddCrossWall(Mesh& mesh, const LevelLayout& level, const CrossWall& wall) {
    const double h = level.WallHeight;
    const double z0 = wall.CentreZ - level.CrossWallThickness / 2.0;
    const double z1 = wall.CentreZ + level.CrossWallThickness / 2.0;
    for (const double z : {z0, z1}) {
        AddWallAlongX(mesh, z, level.MinX, wall.Window.X0, 0.0, h, h);
        AddWallAlongX(mesh, z, wall.Window.X1, wall.Door.X0, 0.0, h, h);
        AddWallAlongX(mesh, z, wall.Door.X1, level.MaxX, 0.0, h, h);
        for (const Opening& opening : {wall.Window, wall.Door}) {
            if (opening.Y0 > 0.0) {
                AddWallAlongX(mesh, z, opening.X0, opening.X1, 0.0, opening.Y0, h);
            }
            AddWallAlongX(mesh, z, opening.X0, opening.X1, opening.Y1, h, h);
        }
    }
    AddOpening(mesh, wall.Window, z0, z1, h);
    AddOpening(mesh, wall.Door, z0, z1, h);
}

static void AddPillar(Mesh& mesh, const Block& pillar, double height) {
    // Pillar texture repeats every 2 units, so the ribs stay fine on a thin pillar.
    AddSurface(mesh, {{0.0, height, pillar.Min.Z},
                      ALONG_X,
                      DOWN,
                      pillar.Min.X,
                      pillar.Max.X,
                      0.0,
                      height,
                      2.0,
                      2.0,
                      SKIN_PILLAR,
                      SKIN_PILLAR});
    AddSurface(mesh, {{0.0, height, pillar.Max.Z},
                      ALONG_X,
                      DOWN,
                      pillar.Min.X,
                      pillar.Max.X,
                      0.0,
                      height,
                      2.0,
                      2.0,
                      SKIN_PILLAR,
                      SKIN_PILLAR});
    AddWallAlongZ(mesh, pillar.Min.X, pillar.Min.Z, pillar.Max.Z, 0.0, height, height, SKIN_PILLAR, 2.0);
    AddWallAlongZ(mesh, pillar.Max.X, pillar.Min.Z, pillar.Max.Z, 0.0, height, height, SKIN_PILLAR, 2.0);
}

static Mesh BuildLandscape(const LevelLayout& level) {
    Mesh mesh{"Landscape.lst", "Landscape.mat", {}};
    const double h = level.WallHeight;
    AddHorizontal(mesh, 0.0, level.MinX, level.MaxX, level.MinZ, level.MaxZ, SKIN_FLOOR);
    AddHorizontal(mesh, h, level.MinX, level.MaxX, level.MinZ, level.MaxZ, SKIN_CEILING);
    AddWallAlongX(mesh, level.MinZ, level.MinX, level.MaxX, 0.0, h, h);
    AddWallAlongX(mesh, level.MaxZ, level.MinX, level.MaxX, 0.0, h, h);
    AddWallAlongZ(mesh, level.MinX, level.MinZ, level.MaxZ, 0.0, h, h, SKIN_WALL, 4.0);
    AddWallAlongZ(mesh, level.MaxX, level.MinZ, level.MaxZ, 0.0, h, h, SKIN_WALL, 4.0);
    for (const CrossWall& wall : level.CrossWalls) {
        AddCrossWall(mesh, level, wall);
    }
    for (const Block& pillar : level.Pillars) {
        AddPillar(mesh, pillar, h);
    }
    for (const Block& crate : level.Crates) {
        AddBox(mesh, SKIN_CRATE, SKIN_CRATE, crate.Min, crate.Max, false);
    }
    for (const Block& crate : level.StackedCrates) {
        AddBox(mesh, SKIN_CRATE, SKIN_CRATE, crate.Min, crate.Max, false);
    }
    for (const PointLight& light : level.Lights) {
        const Vec3& p = light.Position;
        AddBox(mesh, SKIN_LAMP, SKIN_LAMP, {p.X - 0.45, h - 0.08, p.Z - 0.45}, {p.X + 0.45, h, p.Z + 0.45});
    }
    return mesh;
}

// Materials reflect the ambient light almost fully (the vertices carry no
// normals, so ambient is all that lights them) and glow a little, so no
// corner of the level is black between the lamps' pools.
static std::vector<Material> LandscapeMaterials() {
    const auto surface = [](double ambient, double emissive) {
        const Color a{ambient, ambient, ambient};
        return Material{a, a, {emissive, emissive, emissive}};
    };
    return {
        surface(0.95, 0.14),                                    // floor
        surface(1.0, 0.18),                                     // wall
        surface(0.85, 0.10),                                    // ceiling
        surface(1.0, 0.20),                                     // crate
        surface(1.0, 0.18),                                     // pillar
        {{1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}, {1.0, 0.95, 0.85}},  // lamp
    };
}

void WriteLandscape(const OutputFolder& out) {
    const LevelLayout& level = Level();
    WriteObject(out, "Landscape", BuildLandscape(level), level.Lights);
    WriteTextureList(out, "Landscape.lst",
                     {
                         {"Floor.bmp", FloorTexture()},
                         {"Wall.bmp", WallTexture()},
                         {"Ceiling.bmp", CeilingTexture()},
                         {"Crate.bmp", CrateTexture()},
                         {"Pillar.bmp", PillarTexture()},
                         {"Lamp.bmp", LampTexture()},
                     });
    WriteMaterials(out, "Landscape.mat", LandscapeMaterials());
}

}  // namespace assetgen
