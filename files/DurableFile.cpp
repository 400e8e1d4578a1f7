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

#include "engine/Failure.h"

namespace {

constexpr int MAX_LINK_DEPTH = 40;
constexpr int TEMPORARY_NAME_TRIES = 16;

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

// A fresh name each time: two copies of the game saving at once must not
// share a temporary file.
int CreateTemporary(const std::filesystem::path& target, std::string& temporaryPath) {
    static std::mt19937 names(std::random_device{}());
    int error = 0;
    for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
        temporaryPath =
            target.string() + ".new" + std::to_string(getpid()) + "-" + std::to_string(names() % 1000000);
        const int descriptor = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

// The new content keeps the permission bits and the owner of the file it
// replaces.
void AdoptOwnership(int descriptor, const struct stat* existing) {
    if (existing != nullptr) {
        fchmod(descriptor, existing->st_mode & 07777);
        // Only root may hand a file to another owner; for anyone else the
        // target is theirs already.
        [[maybe_unused]] const int ignored = fchown(descriptor, existing->st_uid, existing->st_gid);
    }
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

void ReplaceThroughTemporary(int descriptor, const std::string& temporaryPath,
                             const std::filesystem::path& target, const struct stat* existing,
                             std::string_view bytes) {
    Descriptor file(descriptor);
    try {
        AdoptOwnership(file.Get(), existing);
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

}  // namespace

void WriteFileDurably(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target = ResolveLinks(path);
    struct stat existing {};
    const bool exists = CheckWritable(target, existing);

    std::string temporaryPath;
    const int temporary = CreateTemporary(target, temporaryPath);
    if (temporary >= 0) {
        ReplaceThroughTemporary(temporary, temporaryPath, target, exists ? &existing : nullptr, bytes);
        return;
    }
    const int error = errno;
    if (!exists) {
        FailWith("cannot create a file beside", target.string(), error);
    }
    WriteInPlace(target, bytes);
}

StreamedFile::StreamedFile(const std::string& path) : Target(ResolveLinks(path).string()) {
    struct stat existing {};
    const bool exists = CheckWritable(Target, existing);
    Handle = CreateTemporary(Target, Temporary);
    if (Handle < 0) {
        FailWith("cannot create a file beside", Target, errno);
    }
    AdoptOwnership(Handle, exists ? &existing : nullptr);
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

namespace {

// A temporary name is the target's, ".new", the writer's process number,
// "-" and a number; 0 when `name` is none.
pid_t TemporaryWriter(const std::string& name) {
    const size_t mark = name.rfind(".new");
    if (mark == std::string::npos) {
        return 0;
    }
    const std::string rest = name.substr(mark + 4);
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 || rest.find_first_not_of("0123456789") != dash ||
        rest.size() == dash + 1 || rest.find_first_not_of("0123456789", dash + 1) != std::string::npos) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

bool IsRunning(pid_t process) { return kill(process, 0) == 0 || errno != ESRCH; }

}  // namespace

bool IsTemporaryOfLiveWriter(const std::string& fileName) {
    const pid_t writer = TemporaryWriter(fileName);
    return writer > 0 && IsRunning(writer);
}

// A writer that no longer runs will not come back for its file.
void RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path target = ResolveLinks(path);
    const std::string prefix = target.filename().string() + ".new";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        const pid_t writer = TemporaryWriter(name);
        if (name.compare(0, prefix.size(), prefix) == 0 && writer > 0 && !IsRunning(writer)) {
            unlink(entry.path().c_str());
        }
    }
}

FileLock::FileLock(const std::string& lockPath) {
    LockDescriptor = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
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
