#pragma once
// Walking with the arrow keys relative to the look direction, and Escape.
#include <optional>

#include "engine/Types.h"
#include "engine/Zi3v.h"
#include "engine/platform/Platform.h"
#include "game/Player.h"
#include "game/Round.h"
#include "game/Surroundings.h"

// What one frame's walk did.
struct WalkOutcome {
    // Escape was pressed (and let go again): the game ends.
    bool escaped = false;
    // Escape is still down after the longest hold a round records: the
    // game ends all the same, and waits for the release after the round.
    bool escapeStillDown = false;
    // The step the player and the eye took, zero when walls blocked both
    // axes; none when no arrow key counted.
    std::optional<Vector3> step;
};

// Reads the keyboard once and walks the player along the frame's look
// direction. The held weapon is not moved here: the frame carries it along
// with the step (CarryHeldWeapon).
WalkOutcome MovePlayer(Player& player, const Round& round, const Surroundings& around, Zi3v& engine);
// The walking angle for the arrow keys that are down, or -1.
float KeyDirection(const platform::KeyboardState& keys);
