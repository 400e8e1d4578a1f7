#include "LevelLayout.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Obstacle points never stand further apart than this.
constexpr double POINT_SPACING = 0.75;

static LevelLayout BuildLevel() {
    LevelLayout level;
    level.MinX = 0.0;
    level.MaxX = 58.0;
    level.MinZ = 6.0;
    level.MaxZ = 64.0;
    level.WallHeight = 4.0;
    level.CrossWallThickness = 0.5;

    // Windows: centred on x 3.5 at eye height (2.8). Their sides stand 1.45
    // from the centre, beyond the window square (half size 1) plus the ray's
    // 0.4, yet 2.9 apart, too narrow for the player (4) or the bot (3).
    const Opening window{2.05, 4.95, 2.0, 3.4};
    level.CrossWalls = {
        {12.5, window, {8.0, 15.0, 0.0, 3.2}},
        {57.5, window, {43.0, 50.0, 0.0, 3.2}},
    };

    const auto block = [](double cx, double cz, double halfX, double halfZ, double bottom, double top) {
        return Block{{cx - halfX, bottom, cz - halfZ}, {cx + halfX, top, cz + halfZ}};
    };
    level.Pillars = {
        block(20.0, 24.0, 0.6, 0.6, 0.0, 4.0),
        block(38.0, 24.0, 0.6, 0.6, 0.0, 4.0),
        block(20.0, 46.0, 0.6, 0.6, 0.0, 4.0),
        block(38.0, 46.0, 0.6, 0.6, 0.0, 4.0),
    };
    level.Crates = {
        block(29.0, 35.0, 1.5, 1.5, 0.0, 2.4), block(10.0, 40.0, 1.0, 1.0, 0.0, 2.0),
        block(48.0, 17.0, 1.2, 1.2, 0.0, 2.4), block(51.0, 35.0, 1.0, 1.0, 0.0, 2.0),
        block(27.0, 53.0, 1.0, 1.0, 0.0, 2.0),
    };
    level.StackedCrates = {
        block(29.3, 34.7, 0.9, 0.9, 2.4, 3.8),
    };

    // Warm and cool lamps under the ceiling. The quadratic term fades each
    // pool smoothly so the cut at the range is hardly visible.
    const auto lamp = [](double x, double z, Color ambient, double range) {
        return PointLight{{x, 3.6, z}, ambient, range, 1.0, 0.06, 0.012};
    };
    level.Lights = {
        lamp(11.5, 9.3, Rgb(255, 200, 130), 14.0),  lamp(46.5, 60.8, Rgb(130, 180, 255), 14.0),
        lamp(14.0, 24.0, Rgb(255, 180, 100), 20.0), lamp(44.0, 28.0, Rgb(115, 190, 255), 20.0),
        lamp(28.0, 48.0, Rgb(255, 215, 170), 20.0),
    };

    // The player starts in the south strip facing the doorway, with the
    // pickup 3.5 units to the left and the bot in view beyond the doorway,
    // turned toward the player.
    level.Player = {{11.5, 0.0, 9.0}, 0.0, 0.0};
    level.Pickup = {{8.0, 1.2, 9.0}, 0.0, 0.0};
    level.Bot = {{11.5, 0.0, 24.0}, 0.0, 0.0};
    return level;
}

const LevelLayout& Level() {
    static const LevelLayout level = BuildLevel();
    return level;
}

// Points from `from` to `to` inclusive, evenly spaced no more than POINT_SPACING apart.
static std::vector<double> SpacedValues(double from, double to) {
    const int gaps = std::max(1, static_cast<int>(std::ceil((to - from) / POINT_SPACING - 1e-9)));
    std::vector<double> values;
    for (int i = 0; i <= gaps; i++) {
        values.push_back(from + (to - from) * i / gaps);
    }
    return values;
}

static void AddRowAlongX(std::vector<Vec3>& points, double x0, double x1, double z) {
    for (const double x : SpacedValues(x0, x1)) {
        points.push_back({x, 0.0, z});
    }
}

static void AddFilledFootprint(std::vector<Vec3>& points, const Block& block) {
    for (const double z : SpacedValues(block.Min.Z, block.Max.Z)) {
        AddRowAlongX(points, block.Min.X, block.Max.X, z);
    }
}

static void AddCrossWall(std::vector<Vec3>& points, const LevelLayout& level, const CrossWall& wall) {
    // Two rows 0.2 either side of the centre line: their ray squares make a
    // band 1.2 deep, deeper than one ray step.
    for (const double z : {wall.CentreZ - 0.2, wall.CentreZ + 0.2}) {
        AddRowAlongX(points, level.MinX, wall.Window.X0, z);
        AddRowAlongX(points, wall.Window.X1, wall.Door.X0, z);
        AddRowAlongX(points, wall.Door.X1, level.MaxX, z);
    }
}

std::vector<Vec3> ObstaclePoints(const LevelLayout& level) {
    std::vector<Vec3> points;
    // Outer walls stand on the bounds, which stop everything already; the
    // points keep the rule "every wall the mesh shows has points" simple.
    // The west and east rows leave out the corners the other two rows hold.
    AddRowAlongX(points, level.MinX, level.MaxX, level.MinZ);
    AddRowAlongX(points, level.MinX, level.MaxX, level.MaxZ);
    const std::vector<double> sideZ = SpacedValues(level.MinZ, level.MaxZ);
    for (size_t i = 1; i + 1 < sideZ.size(); i++) {
        points.push_back({level.MinX, 0.0, sideZ[i]});
        points.push_back({level.MaxX, 0.0, sideZ[i]});
    }
    for (const CrossWall& wall : level.CrossWalls) {
        AddCrossWall(points, level, wall);
    }
    for (const Block& pillar : level.Pillars) {
        AddFilledFootprint(points, pillar);
    }
    for (const Block& crate : level.Crates) {
        AddFilledFootprint(points, crate);
    }
    return points;
}

}  // namespace assetgen
