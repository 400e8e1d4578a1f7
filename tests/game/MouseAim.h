#pragma once
// The mouse counts a scripted player moves by to face a point, level with
// the eye: the yaw at which the forward direction (-sin y, 0, cos y)
// points from the eye to the point, reached in counts of 2 pi / 1024 with
// a movement to the right turning right (the yaw down).
#include <cmath>
#include <cstdint>

#include "game/Player.h"

namespace gameplaytest {

inline int32_t CountsToFace(const Player& player, const Vector3& point) {
    const float wanted = std::atan2(-(point.x - player.Eye.x), point.z - player.Eye.z);
    return static_cast<int32_t>(std::lround((player.View.y - wanted) / (6.283f / 1024.0f)));
}

}  // namespace gameplaytest
