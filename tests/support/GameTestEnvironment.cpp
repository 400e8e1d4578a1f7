#include "support/GameTestEnvironment.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

TemporaryDirectory::TemporaryDirectory() {
    std::random_device seed;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("tarvex-test-" + std::to_string(seed()));
        if (fs::create_directory(candidate)) {
            path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

void TemporaryDirectory::Write(const std::string& relativePath, const std::string& contents) const {
    const fs::path file = path / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

platform::FontDesc TestHudFont() { return platform::FontDesc{"Courier New", 24.0f, true, false}; }

bool ShippedAssetsExist() { return fs::is_directory(fs::path(TARVEX_ASSETS_DIR) / "Objects"); }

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
    if (!engine.InitDirectX() || !engine.InitDirectDraw(TestHudFont()) || !engine.InitDirect3D() ||
        !engine.InitDirectInput() || !engine.InitDirectSound()) {
        throw std::runtime_error("the in-memory platform did not come up");
    }
    game = std::make_unique<Game>(engine);
    platform.world.calls.clear();
}
