#pragma once
// The level: the landscape mesh, the walkable rectangle and the obstacle
// points. The start placement is read straight into the player, the pickup
// and the bot (see LevelData.h).
#include <vector>

#include "engine/Types.h"
#include "engine/Zi3v.h"
#include "scene/Zi3vObject.h"

struct LevelBoundsValue {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
};

struct Level {
    explicit Level(Zi3v& engine) : Landscape(engine) {}

    Zi3vObject Landscape;
    LevelBoundsValue Bounds;
    // As many as the obstacle file's 16-bit count says.
    std::vector<Vector3> Obstacles;
};
