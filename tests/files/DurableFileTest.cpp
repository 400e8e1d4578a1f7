/*
 * Checks on a real file system that a save replaces a file's whole content while keeping its
 * permission bits, its symbolic link and, when the save is refused, its old bytes. Most tests go
 * through Save, which takes the file's lock and then writes under it; the last one also drives
 * StreamedFile. Each test works in its own temporary folder, but the umask belongs to the whole
 * process, so a test that changes it puts it back before checking results. Cases that depend on a
 * folder refusing writes run their save through RunUnprivileged, because permission bits don't
 * stop root.
 */
#include "files/DurableFile.h"

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Failure.h"
#include "support/ChildProcess.h"
#include "support/CreatedFiles.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

fs::perms Permissions(const fs::path& path) { return fs::status(path).permissions(); }

// A save as the game makes it, under the file's lock.
void Save(const fs::path& path, std::string_view bytes) {
    // The write takes the lock rather than a path, and the lock is released only when Save
    // returns, after the write has finished or thrown.
    const FileLock lock(path.string());
    WriteFileDurably(lock, bytes);
}

class DurableFileTest : public ::testing::Test {
protected:
    TemporaryDirectory folder;
    fs::path Target() const { return folder.Path() / "Highscore.dat"; }
};

TEST_F(DurableFileTest, CreatesAMissingFileWithTheUsualPermissions) {
    // Fixes the umask so that the expected 0644 doesn't depend on the shell that runs the tests.
    const mode_t mask = umask(022);
    Save(Target(), "new");
    umask(mask);
    EXPECT_EQ(ReadWholeFile(Target()), "new");
    EXPECT_EQ(Permissions(Target()), fs::perms(0644));
}

TEST_F(DurableFileTest, ReplacesTheContentAndKeepsThePermissionBits) {
    // The old text is longer on purpose: a write that didn't cut the file to its new length would
    // leave a tail behind.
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
    // Directory iteration has no defined order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Highscore.dat", "Highscore.dat.lock"}));
}

// Renaming a new file over an old one needs write permission on the folder only, so the file's own
// read-only bits have to be respected separately.
TEST_F(DurableFileTest, LeavesAReadOnlyFileAsItIs) {
    folder.Write("Highscore.dat", "old");
    fs::permissions(Target(), fs::perms(0444));
    EXPECT_THROW(Save(Target(), "new"), platform::PlatformError);
    EXPECT_EQ(ReadWholeFile(Target()), "old");
}

// The link target is relative and is resolved from the link's folder. A rename onto the link
// itself would put a plain file in its place and leave Table.dat old.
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
    // Lets another user pass through the temporary folder to reach Data.
    fs::permissions(folder.Path(), fs::perms(0755));
    fs::permissions(data / "Highscore.dat", fs::perms(0666));
    // Comes last, since the file has to be created while the folder still takes writes.
    fs::permissions(data, fs::perms(0555));
    EXPECT_TRUE(RunUnprivileged([&] {
        Save(data / "Highscore.dat", "new");
        return true;
    }));
    // Gives write permission back so that the temporary directory can be emptied afterwards.
    fs::permissions(data, fs::perms(0755));
    EXPECT_EQ(ReadWholeFile(data / "Highscore.dat"), "new");
}

TEST_F(DurableFileTest, FailsWithThePathWhenNothingCanBeWritten) {
    const fs::path data = folder.Path() / "Data";
    fs::create_directories(data);
    fs::permissions(folder.Path(), fs::perms(0755));
    fs::permissions(data, fs::perms(0555));
    // The result is true only if the save throws a PlatformError whose text holds the full path; a
    // save that returns normally gives false.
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

// The bits each temporary file of a save had the moment it was made: the
// player's key is readable by the player alone from the start, never for a
// while by everyone until a chmod comes.
TEST_F(DurableFileTest, MakesEachTemporaryFileWithTheTargetsBitsFromTheStart) {
    // existing is the target's mode before the save, or nullopt for no file; mask is the umask
    // during it; made is the mode the temporary file is created with; final is the target's mode
    // afterwards. For 0644 under umask 077 the file is made as 0600, as the umask strips the rest,
    // and must still end as 0644.
    struct Case {
        const char* what;
        std::optional<mode_t> existing;
        mode_t mask;
        mode_t made;
        mode_t final;
    };
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> writers = {
        {"saved whole", [](const fs::path& path) { Save(path, "new"); }},
        {"streamed",
         [](const fs::path& path) {
             StreamedFile file(path.string());
             file.Append("new");
             file.Commit();
         }},
    };
    for (const Case& c : std::vector<Case>{
             {"a private file", 0600, 022, 0600, 0600},
             {"a private file under an open umask", 0600, 0, 0600, 0600},
             {"a file everyone reads", 0644, 022, 0644, 0644},
             {"a file the umask would narrow", 0644, 077, 0600, 0644},
             {"a new file", std::nullopt, 022, 0644, 0644},
         }) {
        for (const auto& [how, write] : writers) {
            TemporaryDirectory where;
            const fs::path target = where.Path() / "Player.key";
            if (c.existing) {
                where.Write("Player.key", "old");
                fs::permissions(target, fs::perms(*c.existing));
            }
            // Set only after the old file and its mode are in place, so that the mask affects
            // nothing but the save.
            const mode_t mask = umask(c.mask);
            std::vector<CreatedFile> created;
            {
                // The watch covers the write alone, and its list is copied out before the watch is
                // destroyed.
                const CreatedFileWatch watch;
                write(target);
                created = watch.Created();
            }
            umask(mask);
            // Other files, such as the lock, are dropped; what stays has a path that begins with
            // the target's own plus ".new".
            std::erase_if(created, [&](const CreatedFile& file) {
                return file.path.rfind(target.string() + ".new", 0) != 0;
            });
            // A failure here leaves the test at once, which is harmless to later tests because the
            // umask has already been put back.
            ASSERT_EQ(created.size(), 1u) << c.what << ", " << how;
            EXPECT_EQ(created[0].mode, c.made)
                << c.what << ", " << how << ": made as " << std::oct << created[0].mode;
            EXPECT_EQ(Permissions(target), fs::perms(c.final)) << c.what << ", " << how;
            EXPECT_EQ(ReadWholeFile(target), "new");
        }
    }
}

}  // namespace
