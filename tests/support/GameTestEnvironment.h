#pragma once
// A game on the in-memory platform: a temporary program directory, the
// engine brought up at 640 x 480 with the HUD font, and a fresh Game.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"
#include "game/Game.h"
#include "support/TestFiles.h"

struct GameTestEnvironment {
    // With copyAssets the shipped content is copied into the program
    // directory; otherwise it holds only the two wave files.
    explicit GameTestEnvironment(bool copyAssets = false);

    TemporaryDirectory directory;
    testplatform::TestPlatform platform;
    Zi3v engine;
    std::unique_ptr<Game> game;

    testplatform::TestWorld& World() { return platform.world; }
};

// The HUD font the start window hands to the graphics bring-up.
platform::FontDesc TestHudFont();
// 640 x 480 with that font.
ScreenSetup TestScreenSetup();
bool ShippedAssetsExist();
