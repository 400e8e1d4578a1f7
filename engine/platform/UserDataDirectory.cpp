#include "engine/platform/UserDataDirectory.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// An empty or relative XDG_ home counts as unset, as freedesktop.org's
// base-directory rules ask: a relative one would put the files below
// whatever folder the game started in.
std::string PerUserDirectory(const char* xdgHome, const char* home, const fs::path& homeRelative) {
    if (xdgHome != nullptr && fs::path(xdgHome).is_absolute()) {
        return (fs::path(xdgHome) / USER_DATA_FOLDER_NAME).string();
    }
    if (home != nullptr && *home != '\0') {
        return (fs::path(home) / homeRelative / USER_DATA_FOLDER_NAME).string();
    }
    return "";
}

}  // namespace

std::string PerUserDataDirectory(const char* xdgDataHome, const char* home) {
    // Like SDL_GetPrefPath, but a relative XDG_DATA_HOME counts as unset.
    return PerUserDirectory(xdgDataHome, home, fs::path(".local") / "share");
}

std::string PerUserDataDirectory() {
    return PerUserDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string PerUserConfigDirectory(const char* xdgConfigHome, const char* home) {
    return PerUserDirectory(xdgConfigHome, home, ".config");
}

std::string PerUserConfigDirectory() {
    return PerUserConfigDirectory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}
