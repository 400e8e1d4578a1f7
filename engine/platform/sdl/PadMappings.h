#pragma once
// Which buttons of a pad are A, B, Start and the sticks: SDL's own list of
// pads, SDL_GAMECONTROLLERCONFIG (SDL reads it itself), and the player's
// own file for a pad neither knows.
#include <string>

namespace sdlplatform {

// gamecontrollerdb.txt in the per-user configuration folder:
// $XDG_CONFIG_HOME/tarvex, or ~/.config/tarvex when XDG_CONFIG_HOME is
// unset, empty or relative (freedesktop.org's base-directory rules ignore a
// relative one). Empty without a home folder. Either argument may be null.
std::string PadMappingFile(const char* xdgConfigHome, const char* home);

// Adds the mappings of the player's file, if there is one. A file SDL
// cannot read is named on stderr; the pads SDL knows still work.
void LoadPadMappings();

}  // namespace sdlplatform
