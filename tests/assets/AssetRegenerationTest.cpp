// The committed content is exactly what the generator writes: running it
// again into an empty folder gives the same files, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "AssetFiles.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Paths are relative to the root and use forward slashes, so the sets of two different roots can
// be compared directly. The set also removes any effect of the iteration order.
std::set<std::string> FilesBelow(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    return files;
}

TEST(AssetRegeneration, GeneratorReproducesCommittedAssetsByteForByte) {
    TemporaryDirectory temp;
    const std::string command =
        "\"" + std::string(TARVEX_ASSETGEN_PATH) + "\" \"" + temp.Path().string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::set<std::string> committed = FilesBelow(assettest::AssetsDir());
    const std::set<std::string> generated = FilesBelow(temp.Path());
    // This has to be fatal: the loop below opens each name under both roots and relies on the file
    // being there.
    ASSERT_EQ(committed, generated) << "the committed assets and the generator's output name different files";
    for (const std::string& name : generated) {
        // Compared inside EXPECT_TRUE so that a failure prints the name and not the contents of
        // both files.
        EXPECT_TRUE(ReadWholeFile(assettest::AssetsDir() / name) == ReadWholeFile(temp.Path() / name))
            << name << " differs from a fresh run";
    }
}

}  // namespace
