// Reads a fuzzed "\Data\Setting.dat" the way the start window does, saves
// what it restored as "ENTER" would, and checks that the saved file reads
// back to the same resolution index and name. Any difference aborts so that
// libFuzzer reports the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"
#include "start/Settings.h"

namespace {

struct SettingsWorld {
    SettingsWorld() : platform(scratch.Path().string()), engine(platform) {}

    FuzzScratch scratch;
    testplatform::TestPlatform platform;
    Zi3v engine;
};

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "settings inconsistency: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SettingsWorld world;
    world.scratch.Write("Data/Setting.dat", std::string_view(reinterpret_cast<const char*>(data), size));

    const StartSettings restored = ReadSettings(world.engine);
    const StartSettings saved{restored.ResolutionIndex, CleanPlayerName(restored.PlayerName)};
    if (saved.PlayerName.empty()) {
        return 0;  // "ENTER" saves nothing without a name
    }
    WriteSettings(world.engine, saved);
    const StartSettings reread = ReadSettings(world.engine);
    Require(reread.ResolutionIndex == saved.ResolutionIndex, "the resolution index did not read back");
    Require(reread.PlayerName == saved.PlayerName, "the name did not read back");
    return 0;
}
