/*
 * Compares a game's saved start state with the one a reset left, and chains one digest over a
 * replay's start state and records, each step seeded with the result so far, so their order counts
 * too.
 */
#include "replay/RoundIdentity.h"

#include "replay/GameState.h"
#include "replay/ReplayReader.h"

namespace replay {

namespace {

template <typename Value>
uint64_t Mix(uint64_t digest, const Value& value) {
    return ContentDigest(&value, sizeof value, digest);
}

}  // namespace

bool StartsAsReset(Game& game, const std::string& resetState, float resetElapsed) {
    const float elapsed = game.round.Elapsed;
    // The clock is set to the reset's for the comparison alone and put back after it.
    game.round.Elapsed = resetElapsed;
    const bool same = SaveStartState(game) == resetState;
    game.round.Elapsed = elapsed;
    return same;
}

uint64_t RoundInputsDigest(std::istream& replay) {
    ReplayReader reader(replay);
    uint64_t digest = ContentDigest(reader.StartState().data(), reader.StartState().size());
    Event event;
    while (reader.Next(event)) {
        // Mixed field by field, so that padding between the members of Event never enters the
        // digest.
        digest = Mix(digest, event.tag);
        digest = Mix(digest, event.call);
        digest = Mix(digest, event.value);
        digest = Mix(digest, event.frame);
        digest = Mix(digest, event.digest);
        digest = Mix(digest, event.keys);
        digest = Mix(digest, event.mouse.x);
        digest = Mix(digest, event.mouse.y);
        digest = Mix(digest, event.mouse.z);
        digest = Mix(digest, event.mouse.buttons);
        digest = ContentDigest(event.error.data(), event.error.size(), digest);
    }
    return digest;
}

}  // namespace replay
