#pragma once
// One game: frames until 90 seconds have passed or Escape, returning the
// score.
#include <cstdint>

#include "game/Game.h"

int16_t RunGame(Game& game);
// Seconds from start to now, both read as seconds since midnight.
float ElapsedSeconds(float start, float now);
