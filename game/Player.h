#pragma once
// The player: where they stand, where they look and the eye the camera
// sits in.
#include "engine/Types.h"

// The eye's height above the floor at rest.
inline constexpr float EYE_HEIGHT = 2.8f;

struct Player {
    Vector3 Position;
    EulerAngles View;
    Vector3 Eye;
};
