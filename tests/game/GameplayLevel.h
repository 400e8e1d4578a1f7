#pragma once
// A tiny level on disk for the gameplay tests: every mesh the level loader
// asks for, each one face, and the three level data files.
#include <string>
#include <vector>

#include "engine/Types.h"
#include "support/GameTestEnvironment.h"

namespace gameplaytest {

// Height of every corner of bot key frame k (stand, right, left, died), so
// a blend can be read off one vertex.
inline constexpr float KEY_FRAME_HEIGHTS[4] = {0.0f, 1.0f, 4.0f, 9.0f};
// Light 0 of the weapon mesh.
LightRecord WeaponLight();

// Objects/<name>.obj with one face whose six corners are given, and its
// light file with `lights` copies of WeaponLight().
void WriteMesh(const TemporaryDirectory& directory, const std::string& name,
               const std::vector<Vector3>& corners, int lights);
// A flat square face from (x0, y, z0) to (x1, y, z1).
std::vector<Vector3> FlatFace(float x0, float z0, float x1, float z1, float y);
void WriteStartup(const TemporaryDirectory& directory, const std::string& items);
// All meshes, the blood texture and material, and level data with bounds
// x 0..58, z 6..64 and no obstacles.
void WriteMiniLevel(const TemporaryDirectory& directory);
// Writes the mini level, then loads it as the first game and resets.
void LoadMiniLevel(GameTestEnvironment& env);

}  // namespace gameplaytest
