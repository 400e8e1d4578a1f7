#pragma once
// Reading the start of a file of fixed-size records, such as the
// highscore table.
#include <cstddef>
#include <string>

#include "files/DurableFile.h"

// At most `limit` bytes from the start of the file that `lock` guards,
// read under the lock so that no save is half done. A missing file is
// created empty, as opening a file of records always did. Throws
// platform::PlatformError naming the path and the system's reason when the
// file can be neither opened nor created, or not read.
std::string ReadFileStart(const FileLock& lock, size_t limit);
