// Loading the largest mesh a file can hold, with its faces in reverse key
// order, against only reading and parsing the same object file. The sort is
// quadratic by design; the load should still stay within twice the parse.
//
// Run: tarvex_bench_load (build in Release).
#include <benchmark/benchmark.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"
#include "scene/ObjectFiles.h"
#include "scene/Zi3vObject.h"

namespace {

namespace fs = std::filesystem;

constexpr int TEXTURES = 36;
constexpr int MATERIALS = 24;
constexpr int CULL_MODES = 3;

std::string Number(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 4);
    return std::string(text, result.ptr);
}

// Face f of n takes combination n - 1 - f scaled onto all combinations of
// texture, material and cull, so the file runs from the largest key down.
std::string ObjectFile() {
    constexpr int combinations = TEXTURES * MATERIALS * CULL_MODES;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    std::string text = std::to_string(MAX_FACES) + "\n\"Bench.txt\"\n\"Bench.mat\"\n";
    for (int f = 0; f < MAX_FACES; ++f) {
        const int combination = combinations - 1 - f * combinations / MAX_FACES;
        text += std::to_string(1 + combination % CULL_MODES) + "," +
                std::to_string(combination / (MATERIALS * CULL_MODES)) + "," +
                std::to_string(combination / CULL_MODES % MATERIALS);
        for (int item = 0; item < 30; ++item) {
            text += "," + Number(item % 5 < 3 ? coordinate(random) : (item % 2) * 1.0f);
        }
        text += "\n";
    }
    return text;
}

std::string ListFiles(int count, const std::string& line) {
    std::string text = std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) {
        text += line + "\n";
    }
    return text;
}

// A program directory with the mesh's four files and its bitmaps; removed
// when the benchmarks end.
class BenchFiles {
public:
    BenchFiles()
        : root(fs::temp_directory_path() / ("tarvex-bench-" + std::to_string(std::random_device{}()))) {
        Write("Objects/Bench.obj", ObjectFile());
        Write("Objects/Bench.lig", "0\n");
        std::string names = std::to_string(TEXTURES) + "\n";
        for (int i = 0; i < TEXTURES; ++i) {
            names += "\"Bench" + std::to_string(i) + ".bmp\"\n";
            Write("Textures/Bench" + std::to_string(i) + ".bmp", "BM");
        }
        Write("Textures/Bench.txt", names);
        Write("Materials/Bench.mat",
              ListFiles(MATERIALS, "1,0.2,0.2,0.2,1,0.8,0.8,0.8,1,0,0,0,4,1,0.5,0.5,0.5"));
    }
    ~BenchFiles() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::string Root() const { return root.string(); }
    std::string ObjectPath() const { return (root / "Objects/Bench.obj").string(); }

private:
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    fs::path root;
};

const BenchFiles& Files() {
    static const BenchFiles files;
    return files;
}

void ParseObjectFile(benchmark::State& state) {
    for (auto _ : state) {
        const ObjectFileContents contents = ReadObjectFile(Files().ObjectPath());
        benchmark::DoNotOptimize(contents.faces.data());
    }
}
BENCHMARK(ParseObjectFile)->Unit(benchmark::kMillisecond);

void LoadObject(benchmark::State& state) {
    testplatform::TestPlatform platform(Files().Root());
    Zi3v engine(platform);
    engine.ScreenSize = {640, 480};
    if (!engine.ProbeScreen() || !engine.OpenScreen(platform::FontDesc{}) || !engine.CreateRenderer()) {
        state.SkipWithError("the in-memory platform did not come up");
        return;
    }
    Zi3vObject mesh(engine);
    for (auto _ : state) {
        if (!mesh.CreateFromFile(Files().ObjectPath(), false)) {
            state.SkipWithError("the benchmark mesh did not load");
            break;
        }
        // The in-memory platform logs every call; keep the log from growing.
        platform.world.calls.clear();
    }
    state.counters["runs"] = mesh.VertexTOCCount;
}
BENCHMARK(LoadObject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
