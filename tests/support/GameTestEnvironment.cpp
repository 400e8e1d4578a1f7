/*
 * Fills the temporary directory, brings the engine up on it step by step and makes the Game only
 * once each step has succeeded.
 */
#include "support/GameTestEnvironment.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

platform::FontDesc TestHudFont() { return platform::FontDesc{"Courier New", 24.0f, true, false}; }

bool ShippedAssetsExist() { return fs::is_directory(fs::path(TARVEX_ASSETS_DIR) / "Objects"); }

// The platform is given the directory's path, so `directory` has to stay declared before
// `platform`, and `platform` before `engine`.
GameTestEnvironment::GameTestEnvironment(bool copyAssets)
    : platform(directory.Path().string()), engine(platform) {
    if (copyAssets) {
        fs::copy(TARVEX_ASSETS_DIR, directory.Path(), fs::copy_options::recursive);
    } else {
        // The in-memory sound service only checks that the files exist.
        directory.Write("Sounds/Shoot.wav", "RIFF");
        directory.Write("Sounds/Walk.wav", "RIFF");
    }
    engine.ScreenSize = {640, 480};
    // The first step that fails skips the rest.
    if (!engine.ProbeScreen() || !engine.OpenScreen(TestHudFont()) || !engine.CreateRenderer() ||
        !engine.OpenInput() || !engine.OpenSound()) {
        throw std::runtime_error("the in-memory platform did not come up");
    }
    game = std::make_unique<Game>(engine);
    // Drops the calls of the bring-up, so a test's call log starts with its own.
    platform.world.calls.clear();
}
