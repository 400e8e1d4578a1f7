#pragma once
// Saving a file so that nothing is lost: a crash, a kill or a power cut at
// any moment leaves either the old content or the new one, never a mix.
#include <string>
#include <string_view>

// Replaces the content of `path` with `bytes`. The new content goes to a
// temporary file beside the target, reaches the disk, and is renamed over
// the target; the folder is flushed so that the rename survives a power cut.
// A symbolic link is written through to the file it names, and the target
// keeps its permission bits and owner. A file without any write permission
// is left as it is, as writing into it would. When the folder allows no
// temporary file but the file itself is writable, the file is written in
// place. Throws platform::PlatformError, naming the path and the cause,
// when the content could not be saved.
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

// Removes the temporary files that StreamedFile and WriteFileDurably left
// beside `path` in processes that are gone.
void RemoveStaleTemporaries(const std::string& path);
// True when `fileName` is the name of such a temporary file of a process
// that still runs, e.g. another copy of the game writing its own file.
bool IsTemporaryOfLiveWriter(const std::string& fileName);

// An exclusive advisory lock on `lockPath` (created when missing), held
// for the lifetime of the object, so that two copies of the game do not
// interleave a read-update-write of the same file. When the lock file
// cannot be made (a read-only folder), nobody else can write there either
// and the lock is simply not taken.
class FileLock {
public:
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int LockDescriptor = -1;
};
