#pragma once
// The round: its clock, the score, the message shown over the scene and the
// window bonus.
#include <array>
#include <string>

#include "engine/Types.h"

struct Round {
    // Seconds since the round began, and the mean frame time so far.
    float Elapsed = 0.0f;
    float FrameTime = 0.0f;
    float MessageTimer = 0.0f;
    bool MessageVisible = false;
    std::string MessageText;
    float Score = 0.0f;
    // The two windows the shot ray has passed through this round.
    std::array<bool, 2> WindowPassed = {false, false};
};

// Marks the windows a point of the shot ray lies in; the first time both
// are marked within the deadline, the round gets the bonus and its message.
void MarkWindows(Round& round, const Vector3& point);
