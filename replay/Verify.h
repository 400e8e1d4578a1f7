#pragma once
// --verify: replays a round on a platform without a window and says
// whether it reaches what was recorded, as text or as one JSON object for
// scripts and the leaderboard.
#include <ostream>
#include <string>

#include "replay/Playback.h"

namespace replay {

enum class VerdictForm { Text, Json };

// Prints the name, the recorded and the replayed score and what differs
// (Text), or all of the verdict as one JSON object (Json); returns the
// exit status: 0 the replay matches, 1 it diverges, 2 the file cannot be
// replayed (the reason on `err` in both forms).
int VerifyReplay(const std::string& path, const std::string& programDirectory,
                 const PlatformMaker& makePlatform, const platform::FontDesc& font, std::ostream& out,
                 std::ostream& err, VerdictForm form = VerdictForm::Text);

}  // namespace replay
