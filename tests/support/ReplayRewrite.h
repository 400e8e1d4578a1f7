#pragma once
// Writes a replay file again record by record, with its header or some of
// its records changed on the way, as a forger would: every chunk's sizes
// and checksums are made anew, so only replaying tells the copy apart.
#include <functional>
#include <string>

#include "replay/ReplayReader.h"

// `changeHeader` may change the header; `changeEvent` each record after the
// start state, with the number of the frame it belongs to.
void RewriteReplay(const std::string& from, const std::string& to,
                   const std::function<void(replay::ReplayHeader&)>& changeHeader,
                   const std::function<void(replay::Event&, uint32_t frame)>& changeEvent);
