#pragma once
// The per-user data folder of the program on Linux, where an installed copy
// keeps what it writes (engine/SaveLocation.h decides whether it is used):
// $XDG_DATA_HOME/tarvex, or ~/.local/share/tarvex when XDG_DATA_HOME is not
// set or not an absolute path.
#include <string>

// The folder name below the per-user data home.
inline constexpr const char* USER_DATA_FOLDER_NAME = "tarvex";

// The per-user data folder from the two environment values (either may be
// null): XDG_DATA_HOME/tarvex when it is an absolute path, else
// HOME/.local/share/tarvex. Empty when neither is usable.
std::string PerUserDataDirectory(const char* xdgDataHome, const char* home);

// The same, read from this process's environment.
std::string PerUserDataDirectory();

// The per-user configuration folder, where the player's own settings live
// (the options file, the pad mappings): XDG_CONFIG_HOME/tarvex when it is
// an absolute path, else HOME/.config/tarvex. Empty when neither is usable.
std::string PerUserConfigDirectory(const char* xdgConfigHome, const char* home);
std::string PerUserConfigDirectory();
