#pragma once
// The permission bits of each file the code under test makes, as they are
// the moment open() makes it: a later chmod cannot hide a file that was
// readable by others for a while.
#include <sys/types.h>

#include <string>
#include <vector>

struct CreatedFile {
    std::string path;
    mode_t mode = 0;
};

// Notes every file opened with O_CREAT while it lives, with its bits just
// after the call; one watch at a time.
class CreatedFileWatch {
public:
    CreatedFileWatch();
    ~CreatedFileWatch();
    CreatedFileWatch(const CreatedFileWatch&) = delete;
    CreatedFileWatch& operator=(const CreatedFileWatch&) = delete;

    std::vector<CreatedFile> Created() const;
};
