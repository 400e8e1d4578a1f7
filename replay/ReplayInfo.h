#pragma once
// --info: what a replay file's header says, read without replaying the
// round.
#include <ostream>
#include <string>

namespace replay {

// Prints the format and game version, the player's name, the screen size,
// the date the round began, whether the rules and the looks beside the
// program are the recorded ones, and every content file with its digest. Returns the exit
// status: 0, or 2 with the reason on `err` when the header cannot be read.
int PrintReplayInfo(const std::string& path, const std::string& programDirectory, std::ostream& out,
                    std::ostream& err);

}  // namespace replay
