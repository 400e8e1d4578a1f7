#pragma once
// Shared movement rules: squares around points in x and z, the per-axis
// movement check, free floor spots and random ranges.
#include "engine/Types.h"
#include "engine/platform/Platform.h"
#include "game/Bot.h"
#include "game/Level.h"
#include "game/Player.h"

// x is 1 when the move may go ahead along x and 0 when it is blocked; z
// likewise; y is always 1.
using MovementFlags = Vector3;

bool InSquare(const Vector3& point, const Vector3& centre, float halfSize);
// Checks a move against the level, then the player when `player` is given
// and the bot when `bot` is given.
MovementFlags CheckMove(const Level& level, const Vector3& oldPos, const Vector3& newPos, float radius,
                        const Player* player, const Bot* bot);
// A random floor spot (y 0) where a mover of radius 2 fits, clear of the
// player. Gives up after a bounded number of draws on a level without such
// a spot and returns FREE_SPOT_FALLBACK instead of hanging the game.
Vector3 FindFreeSpot(const Level& level, const Player& player, platform::RandomSource& random);
// The next number of the game's one uniform generator, in [0, 1).
float NextRandom(platform::RandomSource& random);
float RandomBetween(platform::RandomSource& random, float low, float high);

inline constexpr int FREE_SPOT_DRAWS = 10000;
// The middle of the search rectangle.
inline constexpr Vector3 FREE_SPOT_FALLBACK = {29.0f, 0.0f, 35.0f};
