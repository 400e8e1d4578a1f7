#include "engine/platform/sdl/PadMappings.h"

#include <SDL_gamecontroller.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace sdlplatform {

namespace {

constexpr const char* MAPPING_FILE_NAME = "gamecontrollerdb.txt";
constexpr const char* CONFIG_FOLDER_NAME = "tarvex";

}  // namespace

std::string PadMappingFile(const char* xdgConfigHome, const char* home) {
    namespace fs = std::filesystem;
    if (xdgConfigHome != nullptr && fs::path(xdgConfigHome).is_absolute()) {
        return (fs::path(xdgConfigHome) / CONFIG_FOLDER_NAME / MAPPING_FILE_NAME).string();
    }
    if (home != nullptr && *home != '\0') {
        return (fs::path(home) / ".config" / CONFIG_FOLDER_NAME / MAPPING_FILE_NAME).string();
    }
    return "";
}

void LoadPadMappings() {
    const std::string file = PadMappingFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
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
