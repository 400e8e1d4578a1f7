// The committed content is exactly what the generator writes: running it
// again into an empty folder gives the same files, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

#include "AssetFiles.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> FilesBelow(const fs::path &root) {
    std::set<std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    return files;
}

std::string Contents(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tarvex-assets-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        Path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    fs::path Path;
};

TEST(AssetRegeneration, GeneratorReproducesCommittedAssetsByteForByte) {
    TempFolder temp;
    const std::string command = "\"" + std::string(TARVEX_ASSETGEN_PATH) + "\" \"" + temp.Path.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::set<std::string> committed = FilesBelow(assettest::AssetsDir());
    const std::set<std::string> generated = FilesBelow(temp.Path);
    ASSERT_EQ(committed, generated) << "the committed assets and the generator's output name different files";
    for (const std::string &name : generated) {
        EXPECT_TRUE(Contents(assettest::AssetsDir() / name) == Contents(temp.Path / name)) << name << " differs from a fresh run";
    }
}

} // namespace
