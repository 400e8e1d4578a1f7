/*
 * Locates the player's own pad mapping file and hands it to SDL, taking a missing file as normal
 * and reporting a failed load on stderr.
 */
#include "engine/platform/sdl/PadMappings.h"

#include <SDL_gamecontroller.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/platform/UserDataDirectory.h"

namespace sdlplatform {

namespace {

constexpr const char* MAPPING_FILE_NAME = "gamecontrollerdb.txt";

}  // namespace

std::string PadMappingFile(const char* xdgConfigHome, const char* home) {
    const std::string folder = PerUserConfigDirectory(xdgConfigHome, home);
    // An empty folder is returned as such, since joining it would give a bare file name looked up
    // in the working directory.
    return folder.empty() ? "" : (std::filesystem::path(folder) / MAPPING_FILE_NAME).string();
}

void LoadPadMappings() {
    const std::string file = PadMappingFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // With an error code, exists answers false instead of throwing, so a failed lookup counts as
    // no file.
    std::error_code ignored;
    if (file.empty() || !std::filesystem::exists(file, ignored)) {
        return;
    }
    if (SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0) {
        std::cerr << "tarvex: the pad mappings in " << file << " could not be read: " << SDL_GetError()
                  << std::endl;
    }
}

}  // namespace sdlplatform
