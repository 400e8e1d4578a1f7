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
Vector3 FindFreeSpot(Game& game);
float RandomBetween(Game& game, float low, float high);
