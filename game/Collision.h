#pragma once
// Shared movement rules: squares around points in x and z, the per-axis
// movement check, free floor spots and random ranges.
#include "engine/Types.h"
#include "game/Game.h"

// x is 1 when the move may go ahead along x and 0 when it is blocked; z
// likewise; y is always 1.
using MovementFlags = Vector3;

bool InSquare(const Vector3& point, const Vector3& centre, float halfSize);
MovementFlags CheckMove(const Game& game, const Vector3& oldPos, const Vector3& newPos, float radius,
                        bool playerCheck, bool botCheck);
// A random floor spot (y 0) where a mover of radius 2 fits, clear of the
// player. Gives up after a bounded number of draws on a level without such
// a spot and returns FREE_SPOT_FALLBACK instead of hanging the game.
Vector3 FindFreeSpot(Game& game);
// The next number of the game's one uniform generator, in [0, 1).
float NextRandom(Game& game);
float RandomBetween(Game& game, float low, float high);

constexpr int FREE_SPOT_DRAWS = 10000;
// The middle of the search rectangle.
constexpr Vector3 FREE_SPOT_FALLBACK = {29.0f, 0.0f, 35.0f};
