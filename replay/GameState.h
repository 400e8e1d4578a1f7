#pragma once
// The game's state as a replay keeps it: the start of a round in full, a
// small digest after every frame, and the end state compared at the end.
// The meshes are not part of it: they come from the content files, which
// the replay's header names by digest, and the reset places them again.
#include <cstdint>
#include <string>

#include "game/Game.h"
#include "replay/ReplayFormat.h"

namespace replay {

// Everything a round starts from that the level's content does not decide:
// what a damaged level file lets the last game carry over (the score, the
// positions) is part of it, as are the flash light's slot and the blood
// decals already in the pool.
std::string SaveStartState(const Game& game);
// Which light slot the flash is in once a start state is put back.
enum class FlashSlot {
    // The one saved, which must be handed out on this renderer.
    Recorded,
    // The one the game has now: a round watched within a session lights
    // the slot its own load handed out, whatever slot it was played with.
    Own,
};
// Puts a saved start state back. Throws ReplayFileError when the bytes do
// not hold one.
void RestoreStartState(Game& game, const std::string& state, FlashSlot flashSlot = FlashSlot::Recorded);

// A digest of everything a frame changes: round, player, weapon and bot.
// Computed without allocating.
uint32_t FrameDigest(const Game& game);

EndState TakeEndState(const Game& game, Ending ending, int32_t frames);
// The fields of the two end states that differ, as "score 120 against
// 100, bot position ..."; empty when none does.
std::string EndStateDifferences(const EndState& recorded, const EndState& replayed);

}  // namespace replay
