#pragma once
// What makes a round the round it is, for those who compare rounds from
// different players (the world table): whether it started where this
// game's content starts every round, and a digest of everything it was
// played with, its name and date left out.
#include <cstdint>
#include <istream>
#include <string>

#include "game/Game.h"

namespace replay {

// Whether the game, holding a restored start state, holds the state that
// the reset left (`resetState`, saved by SaveStartState right after
// ResetGame), the round's clock aside: a round recorded with a head start,
// another score or another level differs.
bool StartsAsReset(Game& game, const std::string& resetState, float resetElapsed);

// A digest of the start state and every record after it: every clock
// reading, key, mouse count, random draw and call outcome. Two files of
// the same round under different names or dates give the same digest.
// Throws ReplayFileError as the reader does.
uint64_t RoundInputsDigest(std::istream& replay);

}  // namespace replay
