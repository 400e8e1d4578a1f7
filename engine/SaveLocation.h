#pragma once
// Where the program keeps the files it writes (Data/Setting.dat and
// Data/Highscore.dat). A copy laid out by the build keeps them in its own
// Data folder, as the original did. A copy installed by `cmake --install`
// carries a marker file beside the program; its program folder is
// read-only, so it keeps them in the per-user data folder that the platform
// names (platform::Platform::UserDataDirectory).
#include <string>

// The marker file that `cmake --install` writes into the program folder.
inline constexpr const char* INSTALLED_MARKER_NAME = "INSTALLED";
// True when the program folder carries the install marker.
bool IsInstalledCopy(const std::string& programDirectory);

// The folder whose Data/ subfolder holds the save files: the per-user
// folder for an installed copy (when there is one), else the program
// folder. For an installed copy the Data/ subfolder is created here when
// missing; a failure to create it is left to the writes to report.
std::string ChooseSaveDirectory(const std::string& programDirectory, const std::string& userDataDirectory);
