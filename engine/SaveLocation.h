#pragma once
// Where the program keeps the files it writes (Data/Setting.dat and
// Data/Highscore.dat). A copy laid out by the build keeps them in its own
// Data folder, as the original did. A copy installed by `cmake --install`
// carries a marker file beside the program; its program folder is
// read-only, so it keeps them in the per-user data folder that SDL's
// SDL_GetPrefPath gives on Linux: $XDG_DATA_HOME/tarvex, or
// ~/.local/share/tarvex when XDG_DATA_HOME is not set or not absolute.
#include <string>

// The marker file that `cmake --install` writes into the program folder.
inline constexpr const char* INSTALLED_MARKER_NAME = "INSTALLED";
// The folder name below the per-user data home.
inline constexpr const char* USER_DATA_FOLDER_NAME = "tarvex";

// True when the program folder carries the install marker.
bool IsInstalledCopy(const std::string& programDirectory);

// The per-user data folder by SDL's rules from the two environment values
// (either may be null): XDG_DATA_HOME/tarvex when it is an absolute path,
// else HOME/.local/share/tarvex. Empty when neither is usable.
std::string PerUserDataDirectory(const char* xdgDataHome, const char* home);

// The same, read from this process's environment.
std::string PerUserDataDirectory();

// The folder whose Data/ subfolder holds the save files: the per-user
// folder for an installed copy (when there is one), else the program
// folder. For an installed copy the Data/ subfolder is created here when
// missing; a failure to create it is left to the writes to report.
std::string ChooseSaveDirectory(const std::string& programDirectory, const std::string& userDataDirectory);
