#pragma once
// Saving a file so that nothing is lost: a crash, a kill or a power cut at
// any moment leaves either the old content or the new one, never a mix.
// Every save runs under the lock of its file.
#include <string>
#include <string_view>
#include <vector>

// An exclusive advisory lock on "<path>.lock" beside the file `path`
// (created when missing), held for the lifetime of the object, so that two
// copies of the game neither interleave a read-update-write of the same
// file nor read it while another writes it. The lock file needs only to be
// readable: players who share a folder share the lock whoever made it.
// When it can be neither made nor opened (a read-only folder without one),
// the lock is not taken.
class FileLock {
public:
    explicit FileLock(std::string path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The file that the lock guards.
    const std::string& Path() const { return GuardedPath; }
    bool Held() const { return LockDescriptor >= 0; }

private:
    std::string GuardedPath;
    int LockDescriptor = -1;
};

// Replaces the content of the file that `lock` guards with `bytes`. The new
// content goes to a temporary file beside the target, reaches the disk, and
// is renamed over the target; the folder is flushed so that the rename
// survives a power cut. With the lock held, temporary files of earlier
// saves of the same file are removed first: nobody else is saving it, so
// they are a killed writer's. A symbolic link is written through to the
// file it names, and the target keeps its permission bits, owner and
// group; the temporary file is made with those bits, so that a private
// file is never readable by others on its way. A file without any write
// permission is left as it is, as writing into it would.
//
// Two cases write the file in place instead, giving up the all-or-nothing
// guarantee: a folder that allows no temporary file while the file itself
// is writable, and a file that the new one could not keep the owner or
// group of (another player's file in a folder shared through a group, which
// a replacement would hand to the writer and close to its owner).
// Throws platform::PlatformError, naming the path and the cause, when the
// content could not be saved.
void WriteFileDurably(const FileLock& lock, std::string_view bytes);

// The same for a file that a lock on another file guards, held by the
// caller: earlier temporary files of it are left to RemoveStaleTemporaries.
void WriteFileDurably(const std::string& path, std::string_view bytes);

// A file written piece by piece that takes the place of `path` only once
// complete, by the same rules as WriteFileDurably. The pieces go straight
// to a temporary file beside the target, so what was written before a
// crash stays there; Commit() brings it to the disk and renames it over the
// target. Appending allocates nothing. A file left uncommitted is removed
// by the destructor unless it is kept with Abandon(); one left by a crash
// stays until RemoveStaleTemporaries() finds it.
class StreamedFile {
public:
    // Throws platform::PlatformError when the target is write-protected or
    // no temporary file can be made beside it.
    explicit StreamedFile(const std::string& path);
    ~StreamedFile();
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    void Append(std::string_view bytes);
    void Commit();
    // Leaves the temporary file where it is, e.g. when the program ends
    // before the content is complete.
    void Abandon();
    const std::string& TemporaryPath() const { return Temporary; }

private:
    std::string Target;
    std::string Temporary;
    int Handle = -1;
    bool Keep = false;
};

// The temporary files that StreamedFile and WriteFileDurably left beside
// `path` in processes that are gone, by their paths.
std::vector<std::string> TemporariesOfGoneWriters(const std::string& path);
// Removes them.
void RemoveStaleTemporaries(const std::string& path);
// True when `fileName` is the name of such a temporary file of a process
// that still runs, e.g. another copy of the game writing its own file.
bool IsTemporaryOfLiveWriter(const std::string& fileName);
