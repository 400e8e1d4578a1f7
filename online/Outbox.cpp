/*
 * Stores copies of replays as files in one folder, and the folder itself is the record of what
 * waits. Waiting lists it anew on each call, so copies from an earlier run are found like those of
 * this one. Keep relies on that listing for its limit, and Remove takes a single file away.
 */
#include "online/Outbox.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "files/DurableFile.h"
#include "online/BoardRequests.h"

namespace online {

namespace fs = std::filesystem;

namespace {

constexpr const char* REPLAY_EXTENSION = ".tvxreplay";
// Reading a folder someone filled with other things stops here.
constexpr size_t MAX_LISTED_ENTRIES = 10000;

// Seconds first and zero-padded, so that names sort oldest first; the
// process and a count keep two copies of the game apart.
std::string WaitingName(unsigned count) {
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    char name[64];
    // Second 1500 of the clock, process 42 and count 0 give "000000001500-42-0.tvxreplay".
    std::snprintf(name, sizeof name, "%012lld-%d-%u%s", seconds, static_cast<int>(getpid()), count,
                  REPLAY_EXTENSION);
    return name;
}

}  // namespace

Outbox::Outbox(const std::string& saveFolder)
    : folder((fs::path(saveFolder) / OUTBOX_FOLDER_NAME).string()) {}

std::string Outbox::Keep(const std::string& replayPath) {
    // A full outbox turns the new round away; the older ones are not pushed out.
    if (Waiting().size() >= MAX_WAITING_ROUNDS) {
        throw OnlineError("the outbox already holds " + std::to_string(MAX_WAITING_ROUNDS) + " rounds");
    }
    // Read before the folder is made, so that a replay that is unreadable or too large leaves
    // nothing behind.
    const std::string bytes = ReadReplayToSend(replayPath);
    std::error_code error;
    // A failure is not reported here: without the folder the write below fails, and its error
    // becomes the message.
    fs::create_directories(folder, error);
    const std::string path = (fs::path(folder) / WaitingName(keptThisRun++)).string();
    try {
        WriteFileDurably(path, bytes);
    } catch (const TarvexError& cause) {
        throw OnlineError(std::string("the round cannot wait in the outbox: ") + cause.what());
    }
    return path;
}

std::vector<std::string> Outbox::Waiting() const {
    std::vector<std::string> waiting;
    std::error_code error;
    // The error code replaces an exception: before the first Keep there may be no folder, and the
    // list is then empty.
    fs::directory_iterator entry(folder, error);
    for (size_t listed = 0; !error && entry != fs::directory_iterator() && listed < MAX_LISTED_ENTRIES;
         entry.increment(error), ++listed) {
        if (entry->path().extension() == REPLAY_EXTENSION && entry->is_regular_file(error)) {
            waiting.push_back(entry->path().string());
        }
    }
    // A directory is listed in no promised order; the zero-padded seconds make sorting by name
    // sort by age.
    std::sort(waiting.begin(), waiting.end());
    return waiting;
}

void Outbox::Remove(const std::string& path) const {
    std::error_code error;
    // remove gives false without an error when the file is already gone, which needs no message.
    if (!fs::remove(path, error) && error) {
        std::cerr << "tarvex: " << path << " stays in the outbox: " << error.message() << "\n";
    }
}

}  // namespace online
