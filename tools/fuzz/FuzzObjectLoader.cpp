// Loads fuzzed object, light, texture-list and material files as a mesh and
// as a decal template, on the in-memory platform.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"
#include "files/ItemReader.h"
#include "scene/Zi3vEffectObject.h"
#include "scene/Zi3vObject.h"

namespace {

// Built once and kept for the whole run. The members stand in dependency order: platform takes the
// scratch folder's path and engine takes platform, so neither may move up.
struct LoaderWorld {
    LoaderWorld() : platform(scratch.Path().string()), engine(platform) {
        // Gives a fuzzed texture list one bitmap name that exists in the folder.
        scratch.Write("Textures/Plain.bmp", "BM");
        engine.ScreenSize = {640, 480};
        engine.ProbeScreen();
        engine.OpenScreen(platform::FontDesc{"Courier New", 24.0f, true, false});
        engine.CreateRenderer();
    }

    FuzzScratch scratch;
    testplatform::TestPlatform platform;
    Zi3v engine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LoaderWorld world;
    const auto parts = SplitParts(data, size, 4);
    const std::string objectPath = world.scratch.Write("Objects/Fuzz.obj", parts[0]);
    world.scratch.Write("Objects/Fuzz.lig", parts[1]);
    world.scratch.Write("Textures/Fuzz.lst", parts[2]);
    world.scratch.Write("Materials/Fuzz.mat", parts[3]);

    Zi3vObject mesh(world.engine);
    // The mesh calls stand outside the try below, so an exception that escapes them ends the run
    // as a finding.
    if (mesh.CreateFromFile(objectPath, true)) {
        world.engine.RenderObject(mesh);
        mesh.Central(true, true, true);
        mesh.Rotate(EulerAngles{0.1f, 0.2f, 0.0f});
    }
    // Lights pile up in the in-memory device; keep its slot table small.
    world.platform.world.lights.clear();
    world.platform.world.calls.clear();
    world.platform.world.draws.clear();
    // Restarts the index to match the light table emptied above.
    world.engine.NextLightIndex = 0;

    Zi3vEffectObject decals(world.engine);
    decals.Initsialize(60);
    // Fuzzed files may be refused with an exception, which is an accepted answer here; the catch
    // lets the run go on to the next input.
    try {
        decals.EffectFileLoad(objectPath);
        // The input's length picks the second argument, from 0 to 4: 13 bytes give 3.
        decals.MaterialSet(world.scratch.Write("Materials/Fuzz.mat", parts[3]),
                           static_cast<int16_t>(size % 5));
        for (int i = 0; i < 12; ++i) {
            decals.EffectFileAdd(Vector3{1.0f, 0.1f, 2.0f});
        }
        world.engine.RenderEffectObject(decals);
    } catch (const std::exception&) {
    }
    return 0;
}
