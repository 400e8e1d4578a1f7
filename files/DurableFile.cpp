#include "files/DurableFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "engine/Failure.h"

namespace {

constexpr int MAX_LINK_DEPTH = 40;
constexpr int TEMPORARY_NAME_TRIES = 16;
// The temporary files of a save are "<file>.new<pid>-<n>".
constexpr std::string_view TEMPORARY_MARK = ".new";

[[noreturn]] void FailWith(const std::string& what, const std::string& path, int error) {
    throw platform::PlatformError(what + " " + path + ": " + std::strerror(error));
}

// Follows symbolic links to the file that is really written; a link to a
// file that does not exist yet names the file to create.
std::filesystem::path ResolveLinks(std::filesystem::path path) {
    for (int depth = 0; depth < MAX_LINK_DEPTH; ++depth) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) {
            return path;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) {
            return path;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    FailWith("too many symbolic links at", path.string(), ELOOP);
}

class Descriptor {
public:
    explicit Descriptor(int value) : Value(value) {}
    ~Descriptor() {
        if (Value >= 0) {
            close(Value);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return Value; }
    // Closing can report a failed write on some file systems.
    int Release() {
        const int result = close(Value);
        Value = -1;
        return result;
    }

private:
    int Value;
};

void WriteAll(int descriptor, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailWith("cannot write", path, errno);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void SyncAndClose(Descriptor& file, const std::string& path) {
    if (fsync(file.Get()) != 0) {
        FailWith("cannot flush", path, errno);
    }
    if (file.Release() != 0) {
        FailWith("cannot close", path, errno);
    }
}

// The permission bits a temporary file is made with: the target's own, so
// that a private file (the player's key) is never readable by others, not
// even for the moment before the bits could be changed. The umask can only
// narrow them; the target's exact bits are given back once the owner is set.
mode_t TemporaryMode(bool exists, const struct stat& existing) {
    return exists ? existing.st_mode & 0777 : 0666;
}

// A fresh name each time: two copies of the game saving at once must not
// share a temporary file.
int CreateTemporary(const std::filesystem::path& target, mode_t mode, std::string& temporaryPath) {
    static std::mt19937 names(std::random_device{}());
    int error = 0;
    for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
        temporaryPath = target.string() + std::string(TEMPORARY_MARK) + std::to_string(getpid()) + "-" +
                        std::to_string(names() % 1000000);
        const int descriptor = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            return descriptor;
        }
        error = errno;
        if (error != EEXIST) {
            break;
        }
    }
    errno = error;
    return -1;
}

void SyncFolder(const std::filesystem::path& folder) {
    const std::string name = folder.empty() ? "." : folder.string();
    Descriptor directory(open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot flush a folder; the rename has still happened.
    if (directory.Get() >= 0) {
        fsync(directory.Get());
    }
}

void WriteInPlace(const std::filesystem::path& target, std::string_view bytes) {
    const std::string path = target.string();
    Descriptor file(open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        FailWith("cannot open", path, errno);
    }
    WriteAll(file.Get(), bytes, path);
    if (ftruncate(file.Get(), static_cast<off_t>(bytes.size())) != 0) {
        FailWith("cannot truncate", path, errno);
    }
    SyncAndClose(file, path);
}

// A temporary name is the target's, ".new", the writer's process number,
// "-" and a number; 0 when `name` is none.
pid_t TemporaryWriter(const std::string& name) {
    const size_t mark = name.rfind(TEMPORARY_MARK);
    if (mark == std::string::npos) {
        return 0;
    }
    const std::string rest = name.substr(mark + TEMPORARY_MARK.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 || rest.find_first_not_of("0123456789") != dash ||
        rest.size() == dash + 1 || rest.find_first_not_of("0123456789", dash + 1) != std::string::npos) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

bool IsRunning(pid_t process) { return kill(process, 0) == 0 || errno != ESRCH; }

// "<file>.new<pid>-<n>" for the file named `name`.
bool IsTemporaryOf(const std::string& candidate, const std::string& name) {
    return candidate.size() > name.size() && candidate.compare(0, name.size(), name) == 0 &&
           candidate.rfind(TEMPORARY_MARK) == name.size() && TemporaryWriter(candidate) > 0;
}

// Whatever temporary file of the target is found while its lock is held was
// left by a save that was killed before its rename: the process named in it
// may be gone, or be someone else by now, so the name is not asked.
void RemoveDeadSaves(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const std::string name = target.filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (IsTemporaryOf(entry->path().filename().string(), name)) {
            unlink(entry->path().c_str());
        }
    }
}

// Gives the new file the owner and group of the file it replaces. Only
// root may hand a file to another owner, and only to a group it belongs to
// may anyone else give one; false when the new file would not be owned as
// the old one was.
bool TakeOverOwnership(int descriptor, const struct stat& existing) {
    [[maybe_unused]] const int ignored = fchown(descriptor, existing.st_uid, existing.st_gid);
    struct stat created {};
    return fstat(descriptor, &created) == 0 && created.st_uid == existing.st_uid &&
           created.st_gid == existing.st_gid;
}

// Without any write bit the player has frozen the file; root would be let
// through by access(), so the bits are read as well. True when the target
// exists.
bool CheckWritable(const std::filesystem::path& target, struct stat& existing) {
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && ((existing.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)) {
        FailWith("cannot write", target.string(), EACCES);
    }
    return exists;
}

void ReplaceThroughTemporary(Descriptor& file, const std::string& temporaryPath,
                             const std::filesystem::path& target, const struct stat* existing,
                             std::string_view bytes) {
    try {
        if (existing != nullptr) {
            fchmod(file.Get(), existing->st_mode & 07777);
        }
        WriteAll(file.Get(), bytes, temporaryPath);
        SyncAndClose(file, temporaryPath);
        if (rename(temporaryPath.c_str(), target.c_str()) != 0) {
            FailWith("cannot replace", target.string(), errno);
        }
    } catch (...) {
        unlink(temporaryPath.c_str());
        throw;
    }
    SyncFolder(target.parent_path());
}

void WriteDurably(const std::string& path, std::string_view bytes, bool removeDeadSaves) {
    const std::filesystem::path target = ResolveLinks(path);
    struct stat existing {};
    const bool exists = CheckWritable(target, existing);
    if (removeDeadSaves) {
        RemoveDeadSaves(target);
    }

    std::string temporaryPath;
    Descriptor temporary(CreateTemporary(target, TemporaryMode(exists, existing), temporaryPath));
    if (temporary.Get() < 0) {
        const int error = errno;
        if (!exists) {
            FailWith("cannot create a file beside", target.string(), error);
        }
        WriteInPlace(target, bytes);
        return;
    }
    if (exists && !TakeOverOwnership(temporary.Get(), existing)) {
        temporary.Release();
        unlink(temporaryPath.c_str());
        WriteInPlace(target, bytes);
        return;
    }
    ReplaceThroughTemporary(temporary, temporaryPath, target, exists ? &existing : nullptr, bytes);
}

}  // namespace

void WriteFileDurably(const FileLock& lock, std::string_view bytes) {
    WriteDurably(lock.Path(), bytes, lock.Held());
}

void WriteFileDurably(const std::string& path, std::string_view bytes) { WriteDurably(path, bytes, false); }

StreamedFile::StreamedFile(const std::string& path) : Target(ResolveLinks(path).string()) {
    struct stat existing {};
    const bool exists = CheckWritable(Target, existing);
    Handle = CreateTemporary(Target, TemporaryMode(exists, existing), Temporary);
    if (Handle < 0) {
        FailWith("cannot create a file beside", Target, errno);
    }
    if (exists) {
        fchmod(Handle, existing.st_mode & 07777);
        TakeOverOwnership(Handle, existing);
    }
}

StreamedFile::~StreamedFile() {
    if (Handle >= 0) {
        close(Handle);
        if (!Keep) {
            unlink(Temporary.c_str());
        }
    }
}

void StreamedFile::Append(std::string_view bytes) {
    if (Handle < 0) {
        FailWith("cannot write", Temporary, EBADF);
    }
    WriteAll(Handle, bytes, Temporary);
}

void StreamedFile::Commit() {
    if (Handle < 0) {
        FailWith("cannot replace", Target, EBADF);
    }
    Descriptor file(Handle);
    Handle = -1;
    try {
        SyncAndClose(file, Temporary);
        if (rename(Temporary.c_str(), Target.c_str()) != 0) {
            FailWith("cannot replace", Target, errno);
        }
    } catch (...) {
        unlink(Temporary.c_str());
        throw;
    }
    SyncFolder(std::filesystem::path(Target).parent_path());
}

void StreamedFile::Abandon() {
    Keep = true;
    if (Handle >= 0) {
        fsync(Handle);
    }
}

bool IsTemporaryOfLiveWriter(const std::string& fileName) {
    const pid_t writer = TemporaryWriter(fileName);
    return writer > 0 && IsRunning(writer);
}

std::vector<std::string> TemporariesOfGoneWriters(const std::string& path) {
    const std::filesystem::path target = ResolveLinks(path);
    const std::string targetName = target.filename().string();
    std::vector<std::string> temporaries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (IsTemporaryOf(name, targetName) && !IsRunning(TemporaryWriter(name))) {
            temporaries.push_back(entry.path().string());
        }
    }
    return temporaries;
}

// A writer that no longer runs will not come back for its file.
void RemoveStaleTemporaries(const std::string& path) {
    for (const std::string& temporary : TemporariesOfGoneWriters(path)) {
        unlink(temporary.c_str());
    }
}

FileLock::FileLock(std::string path) : GuardedPath(std::move(path)) {
    // flock needs no write permission, so a lock file that another player
    // made is as good as one's own.
    const std::string lockPath = GuardedPath + ".lock";
    LockDescriptor = open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (LockDescriptor < 0) {
        return;
    }
    while (flock(LockDescriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FileLock::~FileLock() {
    if (LockDescriptor >= 0) {
        close(LockDescriptor);  // releases the lock
    }
}
