#pragma once
// Where everything in the level stands. The landscape mesh, the obstacle
// points and the start data are all built from this one description, so
// what the player sees and what stops the player cannot drift apart.
//
// Plan (x to the right, z away from the start, y up; walls 4 high under a
// ceiling):
//   z 64    +---------------------------------------------+  outer wall
//           |  north strip                 lamp           |
//   z 57.5  |=[win]===========================[ door ]=====|  cross wall B
//           |                                             |
//           |     pillars, crates, three lamps            |
//           |                                             |
//   z 12.5  |=[win]===[ door ]============================|  cross wall A
//           |  pickup  start     lamp     south strip     |
//   z 6     +---------------------------------------------+
//          x 0                                          x 58
// The two windows are centred on x 3.5 so a shot fired along +z from the
// south strip passes through both.
#include <vector>

#include "Geometry.h"
#include "ObjectSet.h"

namespace assetgen {

// A hole in a cross wall, from X0 to X1 and from floor height Y0 to Y1.
struct Opening {
    double X0 = 0.0;
    double X1 = 0.0;
    double Y0 = 0.0;
    double Y1 = 0.0;
};

// A wall along x at CentreZ, as thick as the layout's CrossWallThickness,
// with a window and a doorway.
struct CrossWall {
    double CentreZ = 0.0;
    Opening Window;
    Opening Door;
};

// A solid box standing on the floor (pillars reach the ceiling). Decorations
// sit on a box and lie inside its footprint, so they need no obstacles of their own.
struct Block {
    Vec3 Min;
    Vec3 Max;
};

struct Placement {
    Vec3 Position;
    double Pitch = 0.0;
    double Yaw = 0.0;
};

struct LevelLayout {
    double MinX = 0.0;
    double MaxX = 0.0;
    double MinZ = 0.0;
    double MaxZ = 0.0;
    double WallHeight = 0.0;
    double CrossWallThickness = 0.0;
    std::vector<CrossWall> CrossWalls;
    std::vector<Block> Pillars;
    std::vector<Block> Crates;
    std::vector<Block> StackedCrates;
    std::vector<PointLight> Lights;
    Placement Player;
    Placement Pickup;
    Placement Bot;
};

const LevelLayout& Level();

// Obstacle points for Collission.dat, y 0. Solid parts get points no more
// than 0.75 apart: the shot ray tests squares of half size 0.4 around them
// at points one unit apart, so the cross walls get two rows (a band 1.2
// deep that no ray step can jump) and pillars and crates are filled.
// Window openings get points only at their sides, which stop the player
// and the bot but leave the ray line through the window clear.
std::vector<Vec3> ObstaclePoints(const LevelLayout& level);

}  // namespace assetgen
