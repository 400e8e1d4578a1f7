#include "engine/SaveLocation.h"

#include "engine/platform/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool IsInstalledCopy(const std::string& programDirectory) {
    std::error_code error;
    return fs::is_regular_file(fs::path(programDirectory) / INSTALLED_MARKER_NAME, error);
}

std::string PerUserDataDirectory(const char* xdgDataHome, const char* home) {
    // Like SDL_GetPrefPath, but an empty or relative XDG_DATA_HOME counts
    // as unset, as freedesktop.org's base-directory rules ask: a relative
    // one would put the saves below whatever folder the game started in.
    if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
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

std::string ChooseSaveDirectory(const std::string& programDirectory, const std::string& userDataDirectory) {
    if (userDataDirectory.empty() || !IsInstalledCopy(programDirectory)) {
        return programDirectory;
    }
    std::error_code ignored;
    fs::create_directories(fs::path(userDataDirectory) / "Data", ignored);
    return userDataDirectory;
}

// The real platform's answer; the in-memory test platform overrides it.
std::string platform::Platform::UserDataDirectory() const { return PerUserDataDirectory(); }
