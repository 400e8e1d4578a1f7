#pragma once
// The round: its clock, the score, the message shown over the scene and the
// window bonus.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Types.h"

// Window A and window B of the level, in that order.
using WindowFlags = std::array<bool, 2>;

struct Round {
    // The frame being played, 1 for the first; its parity drives the muzzle
    // flash.
    int32_t FrameNumber = 0;
    // Seconds since the round began, and the mean frame time so far.
    float Elapsed = 0.0f;
    float FrameTime = 0.0f;
    float MessageTimer = 0.0f;
    bool MessageVisible = false;
    std::string MessageText;
    float Score = 0.0f;
    // The two windows the shot ray has passed through this round.
    WindowFlags WindowPassed = {false, false};
};

// The windows a point lies in; windows have no height.
WindowFlags WindowsAt(const Vector3& point);
// Marks the windows a shot ray has passed; the first time both are marked
// within the deadline, the round gets the bonus and its message.
void MarkWindows(Round& round, const WindowFlags& passed);
