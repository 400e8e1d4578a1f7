#pragma once
// The search for a free floor spot, where the pickup moves when taken and
// the bot comes back.
#include "engine/Types.h"
#include "engine/platform/Platform.h"
#include "game/Level.h"
#include "game/Player.h"

inline constexpr int FREE_SPOT_DRAWS = 10000;
// The middle of the search rectangle.
inline constexpr Vector3 FREE_SPOT_FALLBACK = {29.0f, 0.0f, 35.0f};

// A random floor spot (y 0) where a mover of radius 2 fits, clear of the
// player. Gives up after FREE_SPOT_DRAWS draws on a level without such a
// spot and returns FREE_SPOT_FALLBACK instead of hanging the game.
Vector3 FindFreeSpot(const Level& level, const Player& player, platform::RandomSource& random);
