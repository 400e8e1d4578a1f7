#pragma once
// What the recorder asks of a world table, when the player has set one:
// the token a ranked round begins with, and the news that a round's replay
// is complete. The recorder calls both on the game's thread; whatever
// talks to the network must answer at once and never wait for it.
#include <string>

namespace replay {

class RoundSharing {
public:
    virtual ~RoundSharing() = default;
    // The token for the round that begins now, handed over once: a second
    // call returns it no more. Empty when none has come yet.
    virtual std::string TakeRoundToken() = 0;
    // The round's replay is complete at `path`, where it stays only until
    // the next round ends: take a copy before returning.
    virtual void ReplayKept(const std::string& path) = 0;
};

}  // namespace replay
