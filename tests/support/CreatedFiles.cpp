// The unit tests' own open() stands in front of the C library's for every
// call the program's code makes, the game's libraries included, and
// passes each call on; the fortified inline open() of the headers would
// clash with it here.
#undef _FORTIFY_SOURCE
#include "support/CreatedFiles.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <stdexcept>

namespace {

std::mutex watchLock;
std::vector<CreatedFile>* watched = nullptr;

using OpenCall = int (*)(const char*, int, ...);

OpenCall RealOpen() {
    static const auto real = reinterpret_cast<OpenCall>(dlsym(RTLD_NEXT, "open"));
    return real;
}

void Note(const char* path, int descriptor) {
    struct stat made {};
    const int savedError = errno;
    const std::lock_guard<std::mutex> guard(watchLock);
    if (watched != nullptr && fstat(descriptor, &made) == 0) {
        watched->push_back({path, made.st_mode & 07777});
    }
    errno = savedError;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    const int descriptor = RealOpen()(path, flags, mode);
    if (descriptor >= 0 && (flags & O_CREAT) != 0) {
        Note(path, descriptor);
    }
    return descriptor;
}

CreatedFileWatch::CreatedFileWatch() {
    const std::lock_guard<std::mutex> guard(watchLock);
    if (watched != nullptr) {
        throw std::logic_error("one CreatedFileWatch at a time");
    }
    watched = new std::vector<CreatedFile>();
}

CreatedFileWatch::~CreatedFileWatch() {
    const std::lock_guard<std::mutex> guard(watchLock);
    delete watched;
    watched = nullptr;
}

std::vector<CreatedFile> CreatedFileWatch::Created() const {
    const std::lock_guard<std::mutex> guard(watchLock);
    return *watched;
}
