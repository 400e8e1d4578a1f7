/*
 * Gives each test a folder of its own under the system's temporary path and reads and writes files
 * as plain bytes.
 */
#include "support/TestFiles.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

TemporaryDirectory::TemporaryDirectory() {
    std::random_device seed;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("tarvex-test-" + std::to_string(seed()));
        // False means that the name is already taken, so another is tried; a folder that exists is
        // never adopted.
        if (fs::create_directory(candidate)) {
            path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

// Uses the error_code overloads throughout, because an exception leaving a destructor would end
// the program.
TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // A test may have made folders read-only; they must still go.
    for (auto entry = fs::recursive_directory_iterator(path, ignored);
         entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
        // is_directory follows links, so without the second test a link would change the
        // permissions of a folder outside. The bits are added before the iterator steps into the
        // folder.
        if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

// An existing file is replaced. The path must be relative, as an absolute one would take the place
// of the directory's.
void TemporaryDirectory::Write(const std::string& relativePath, const std::string& contents) const {
    const fs::path file = path / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
