#pragma once
// --timedemo: shows every recorded frame of a round on the display as fast
// as it goes, ignoring the recorded pace, and prints how long the frames
// took by the program's own steady clock (never the round's recorded one).
#include <ostream>
#include <string>

#include "replay/Playback.h"

namespace replay {

// Prints the frames, the seconds, the average frames per second, the 1 %
// low and the worst frame on `out`; returns the exit status: 0 the round
// ran to its end, 1 it stopped early (diverged or Escape), 2 the file
// cannot be replayed, 3 it was cut short (the reason on `err`). Nothing is
// saved.
int Timedemo(const std::string& path, const std::string& programDirectory, const PlatformMaker& makePlatform,
             const platform::FontDesc& font, std::ostream& out, std::ostream& err);

}  // namespace replay
