#include "engine/platform/UserDataDirectory.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

std::string PerUserDataDirectory(const char* xdgDataHome, const char* home) {
    // Like SDL_GetPrefPath, but an empty XDG_DATA_HOME counts as unset, as
    // freedesktop.org's base-directory rules ask.
    if (xdgDataHome != nullptr && *xdgDataHome != '\0') {
        return (fs::path(xdgDataHome) / USER_DATA_FOLDER_NAME).string();
    }
    if (home != nullptr && *home != '\0') {
        return (fs::path(home) / ".local" / "share" / USER_DATA_FOLDER_NAME).string();
    }
    return "";
}

std::string PerUserDataDirectory() {
    return PerUserDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}
