/*
 * Keeps a temporary folder for as long as a FuzzScratch lives, writes fuzzed files into it, cuts
 * one input into parts and empties the renderer's light slots.
 */
#include "FuzzInput.h"

#include <unistd.h>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

FuzzScratch::FuzzScratch() {
    std::string pattern = (fs::temp_directory_path() / "tarvex-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern holds the real folder name only after this
    // call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create the fuzzing scratch folder");
    }
    path = pattern;
}

FuzzScratch::~FuzzScratch() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::string FuzzScratch::Write(const std::string& relativePath, std::string_view contents) const {
    const fs::path file = path / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return file.string();
}

std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size, size_t count) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view SEPARATOR = "\n#\n";
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Stops one short of count, so the last part keeps further separators: with count 2,
    // "a\n#\nb\n#\nc" gives "a" and "b\n#\nc".
    while (parts.size() + 1 < count) {
        const size_t found = all.find(SEPARATOR, start);
        if (found == std::string_view::npos) {
            break;
        }
        parts.push_back(all.substr(start, found - start));
        start = found + SEPARATOR.size();
    }
    parts.push_back(all.substr(start));
    // Pads with empty views, so callers can index every part below count.
    parts.resize(count);
    return parts;
}

void FreeLightSlots(EngineRenderer& renderer) {
    while (renderer.LightsInUse() > 0) {
        renderer.RemoveLight(static_cast<LightHandle>(renderer.LightsInUse() - 1));
    }
}
