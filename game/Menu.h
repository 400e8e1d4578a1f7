#pragma once
// The main menu: new game, highscore, credits, options and exit, worked
// with the arrow keys and Return. It runs the rest of the program after the start
// screen and ends it itself.
#include <string>

#include "game/Game.h"

// The rights holder as the credits and the start window name it.
inline constexpr const char* RIGHTS_HOLDER_LINE = "(c) 2026 TVX Software";

[[noreturn]] void MainMenu(Game& game, const std::string& PlayerName);
