#pragma once
// The Options screen: every setting of the player's options on a line of
// its own, in pages that fit a 640 x 480 screen, worked with the arrows,
// Return and Escape, and so by a pad's d-pad or left stick, A and B alone.
// Up and Down choose a line, Left and Right step its value, Return on a
// binding waits for the next control, Escape leaves and saves. A change
// acts at once; the window's settings act from the next start.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "engine/platform/Platform.h"
#include "game/Game.h"

// How long Return on a binding waits for a control before it gives up.
inline constexpr uint32_t BINDING_WAIT_MS = 5000;
// Lines of settings on one page.
inline constexpr int16_t OPTIONS_PAGE_LINES = 8;

struct OptionsScreenPlace {
    // Where the options are saved on leaving (files/OptionsFile.h).
    std::string path;
    // Where a failed save says so.
    std::ostream& errors;
    // The last world table's address set, for Left and Right to switch the
    // online scores back on after they were switched off. Kept by the caller
    // for the whole session.
    std::string& lastBoardAddress;
};

// Runs the screen until Escape, then saves the game's options; a save that
// fails says so in one line and the session keeps the values.
void ShowOptionsScreen(Game& game, const std::shared_ptr<platform::Surface>& background,
                       const OptionsScreenPlace& place);
