#pragma once
// Placing screen text in the HUD font.
#include <cstdint>

#include "engine/Zi3v.h"

// Rounds to the nearest integer, halves to even, as every screen coordinate
// computed from the screen size is. The one rounding of the game's screen
// layout.
int16_t RoundToScreen(double value);
// x at which a text of `count` characters stands centred.
int16_t TextCenterX(const Zi3v& engine, int16_t count);
// y of line `line` in a block of `count` lines of `height` centred on screen.
int16_t TextLineY(const Zi3v& engine, int16_t line, int16_t count, int16_t height);
