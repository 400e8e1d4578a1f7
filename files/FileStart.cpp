/*
 * Reads at most a given number of bytes from the start of the file that a lock guards. The read
 * loops because one call may return fewer bytes than asked for, and a file shorter than the limit
 * just gives a shorter string.
 */
#include "files/FileStart.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "engine/Failure.h"

namespace {

[[noreturn]] void FailWith(const std::string& what, const std::string& path, int error) {
    throw platform::PlatformError(what + " " + path + ": " + std::strerror(error));
}

}  // namespace

std::string ReadFileStart(const FileLock& lock, size_t limit) {
    const std::string& path = lock.Path();
    const int file = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0) {
        FailWith("cannot open", path, errno);
    }
    std::string bytes(limit, '\0');
    size_t filled = 0;
    while (filled < limit) {
        const ssize_t count = read(file, bytes.data() + filled, limit - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            // close may change errno, so the cause is kept before it.
            const int error = errno;
            close(file);
            FailWith("cannot read", path, error);
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<size_t>(count);
    }
    close(file);
    bytes.resize(filled);
    return bytes;
}
