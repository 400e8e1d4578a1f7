/*
 * Saves go to the program folder unless the install marker is present and a user folder is named.
 */
#include "engine/SaveLocation.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool IsInstalledCopy(const std::string& programDirectory) {
    std::error_code error;
    // Passing an error code makes a marker that cannot be examined count as absent instead of
    // throwing.
    return fs::is_regular_file(fs::path(programDirectory) / INSTALLED_MARKER_NAME, error);
}

std::string ChooseSaveDirectory(const std::string& programDirectory, const std::string& userDataDirectory) {
    if (userDataDirectory.empty() || !IsInstalledCopy(programDirectory)) {
        return programDirectory;
    }
    std::error_code ignored;
    fs::create_directories(fs::path(userDataDirectory) / "Data", ignored);
    return userDataDirectory;
}
