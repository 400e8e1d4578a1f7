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
