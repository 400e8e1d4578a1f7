// Plays a short game from fuzzed level data files on the in-memory
// platform: "\Data\Startup.dat", "\Data\Size.dat" and "\Data\Collission.dat"
// come from the first three parts of the input, and the fourth part scripts
// the player, one byte a frame (arrow keys, fire button, mouse turn). The
// meshes are one-face stand-ins, so that every input loads the level afresh
// as the menu does before each game.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "game/LevelLoading.h"

namespace {

constexpr size_t MAX_FRAMES = 60;
constexpr float SECONDS_PER_FRAME = 0.05f;

const char* const MESH_NAMES[] = {"Landscape",     "Weapon",       "Bullet",   "Bot Stand",
                                  "Bot StepRight", "Bot StepLeft", "Bot Died", "Blood"};

// One face: two triangles of a unit square standing upright.
constexpr std::string_view ONE_FACE =
    "1,\"Plain.lst\",\"Plain.mat\"\n"
    "2,0,0, 0,0,0,0,1, 1,0,0,1,1, 0,1,0,0,0, 0,1,0,0,0, 1,0,0,1,1, 1,1,0,1,0\n";
constexpr std::string_view ONE_POINT_LIGHT =
    "1\n1,0,0,0, 1,0,0, 1,1,1,1, 0,0,1, 1, 0,0, 0,0,0, 10, 1,1,1,1, 0\n";
constexpr std::string_view ONE_MATERIAL = "1\n1,1,1,1, 1,1,1,1, 1,0,0,0, 0, 1,0,0,0\n";

struct LevelWorld {
    LevelWorld() : platform(scratch.Path().string()), engine(platform) {
        for (const char* name : MESH_NAMES) {
            scratch.Write(std::string("Objects/") + name + ".obj", ONE_FACE);
            // The held weapon's first light becomes the muzzle flash.
            scratch.Write(std::string("Objects/") + name + ".lig",
                          name == std::string("Weapon") ? ONE_POINT_LIGHT : "0\n");
        }
        scratch.Write("Textures/Plain.lst", "1,\"Plain.bmp\"\n");
        scratch.Write("Textures/Plain.bmp", "BM");
        scratch.Write("Textures/Blood.bmp", "BM");
        scratch.Write("Materials/Plain.mat", ONE_MATERIAL);
        scratch.Write("Materials/Global.mat", ONE_MATERIAL);
        scratch.Write("Sounds/Shoot.wav", "RIFF");
        scratch.Write("Sounds/Walk.wav", "RIFF");
        engine.ScreenSize = {640, 480};
        engine.ProbeScreen();
        engine.OpenScreen(platform::FontDesc{"Courier New", 24.0f, true, false});
        engine.CreateRenderer();
        engine.OpenInput();
        engine.OpenSound();
    }

    FuzzScratch scratch;
    testplatform::TestPlatform platform;
    Zi3v engine;
};

// Bits 0 to 3: Up, Down, Left, Right; bit 4: fire; bits 5 to 7: a turn.
void ScriptFrame(testplatform::TestWorld& world, uint8_t byte) {
    platform::KeyboardState keys = {};
    const int arrows[] = {platform::KEY_UP, platform::KEY_DOWN, platform::KEY_LEFT, platform::KEY_RIGHT};
    for (int bit = 0; bit < 4; ++bit) {
        if ((byte >> bit) & 1) {
            keys[static_cast<size_t>(arrows[bit])] = 0x80;
        }
    }
    world.heldKeys = keys;
    platform::MouseState mouse;
    mouse.x = (static_cast<int32_t>(byte >> 5) - 3) * 40;
    mouse.buttons[0] = (byte & 0x10) != 0 ? 0x80 : 0;
    world.mouseReads.push_back(mouse);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LevelWorld world;
    const auto parts = SplitParts(data, size, 4);
    world.scratch.Write("Data/Startup.dat", parts[0]);
    world.scratch.Write("Data/Size.dat", parts[1]);
    world.scratch.Write("Data/Collission.dat", parts[2]);
    const std::string_view script = parts[3].substr(0, MAX_FRAMES);

    testplatform::TestWorld& fake = world.platform.world;
    fake.lights.clear();
    world.engine.NextLightIndex = 0;
    fake.mouseReads.clear();
    fake.heldKeys = {};
    fake.clockNow = 3600.0f;
    fake.clockStep = SECONDS_PER_FRAME;
    world.engine.Platform().Random().Seed(1.0f);

    auto game = std::make_unique<Game>(world.engine);
    LoadLevelObjects(*game, true);
    // The menu starts the game even when the reset fails part of the way.
    SkipOnFailure([&] { ResetGame(*game); });

    size_t frame = 0;
    fake.onProcessEvents = [&] {
        fake.calls.clear();
        fake.draws.clear();
        fake.texts.clear();
        fake.lines.clear();
        if (fake.heldKeys[platform::KEY_ESCAPE] != 0) {
            fake.heldKeys = {};  // let go of Escape inside the movement step
        } else if (frame < script.size()) {
            ScriptFrame(fake, static_cast<uint8_t>(script[frame++]));
        } else {
            fake.heldKeys[platform::KEY_ESCAPE] = 0x80;
        }
    };
    SkipOnFailure([&] { RunGame(*game); });
    fake.onProcessEvents = nullptr;
    return 0;
}
