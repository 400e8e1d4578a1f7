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
    // The look direction of the frame being played, taken from View as the
    // frame starts. The walk, the shot and the camera of a frame all follow
    // it, so a mouse turn reaches them in the next frame.
    Vector3 LookDir = {0.0f, 0.0f, 1.0f};
};
