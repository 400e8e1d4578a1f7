#include "files/DurableFile.h"

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Failure.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

fs::perms Permissions(const fs::path& path) { return fs::status(path).permissions(); }

// A save as the game makes it, under the file's lock.
void Save(const fs::path& path, std::string_view bytes) {
    const FileLock lock(path.string());
    WriteFileDurably(lock, bytes);
}

class DurableFileTest : public ::testing::Test {
protected:
    TemporaryDirectory folder;
    fs::path Target() const { return folder.Path() / "Highscore.dat"; }
};

TEST_F(DurableFileTest, CreatesAMissingFileWithTheUsualPermissions) {
    const mode_t mask = umask(022);
    Save(Target(), "new");
    umask(mask);
    EXPECT_EQ(ReadWholeFile(Target()), "new");
    EXPECT_EQ(Permissions(Target()), fs::perms(0644));
}

TEST_F(DurableFileTest, ReplacesTheContentAndKeepsThePermissionBits) {
    folder.Write("Highscore.dat", "old content, longer than the new");
    fs::permissions(Target(), fs::perms(0640));
    Save(Target(), "new");
    EXPECT_EQ(ReadWholeFile(Target()), "new");
    EXPECT_EQ(Permissions(Target()), fs::perms(0640));
    // Nothing is left beside it but the lock file.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Highscore.dat", "Highscore.dat.lock"}));
}

TEST_F(DurableFileTest, LeavesAReadOnlyFileAsItIs) {
    folder.Write("Highscore.dat", "old");
    fs::permissions(Target(), fs::perms(0444));
    EXPECT_THROW(Save(Target(), "new"), platform::PlatformError);
    EXPECT_EQ(ReadWholeFile(Target()), "old");
}

TEST_F(DurableFileTest, WritesThroughASymbolicLink) {
    folder.Write("Elsewhere/Table.dat", "old");
    fs::create_symlink("Elsewhere/Table.dat", Target());
    Save(Target(), "new");
    EXPECT_TRUE(fs::is_symlink(Target()));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "Elsewhere/Table.dat"), "new");
}

// A folder the player may not write to, holding a file the player may: no
// temporary file can be made, so the file is written where it stands.
TEST_F(DurableFileTest, WritesInPlaceWhenTheFolderIsReadOnly) {
    const fs::path data = folder.Path() / "Data";
    folder.Write("Data/Highscore.dat", "old content, longer than the new");
    fs::permissions(folder.Path(), fs::perms(0755));
    fs::permissions(data / "Highscore.dat", fs::perms(0666));
    fs::permissions(data, fs::perms(0555));
    EXPECT_TRUE(RunUnprivileged([&] {
        Save(data / "Highscore.dat", "new");
        return true;
    }));
    fs::permissions(data, fs::perms(0755));
    EXPECT_EQ(ReadWholeFile(data / "Highscore.dat"), "new");
}

TEST_F(DurableFileTest, FailsWithThePathWhenNothingCanBeWritten) {
    const fs::path data = folder.Path() / "Data";
    fs::create_directories(data);
    fs::permissions(folder.Path(), fs::perms(0755));
    fs::permissions(data, fs::perms(0555));
    EXPECT_TRUE(RunUnprivileged([&] {
        try {
            Save(data / "Setting.dat", "new");
        } catch (const platform::PlatformError& error) {
            return std::string(error.what()).find((data / "Setting.dat").string()) != std::string::npos;
        }
        return false;
    }));
    fs::permissions(data, fs::perms(0755));
    EXPECT_FALSE(fs::exists(data / "Setting.dat"));
}

}  // namespace
