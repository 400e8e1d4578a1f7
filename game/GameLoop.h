#pragma once
// One game: frames until 90 seconds have passed or Escape, returning the
// score.
#include <cstdint>

#include "game/Game.h"

int16_t RunGame(Game& game);
// The integer part of a score as returned and entered in the highscore
// table, held at the 16-bit limits. The overlay shows it unheld.
int16_t WholeScore(float score);
// Seconds from start to now, both read as seconds since midnight.
float ElapsedSeconds(float start, float now);
