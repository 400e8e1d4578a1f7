#pragma once
// The Outbox folder beside Replays in the save folder: a copy of every
// round's replay waits there until a world table has taken it, so that a
// table that cannot be reached, or a program that ends while sending,
// loses nothing. What waits goes at the next start.
#include <cstddef>
#include <string>
#include <vector>

namespace online {

inline constexpr const char* OUTBOX_FOLDER_NAME = "Outbox";
// A table out of reach for weeks must not fill the disk: beyond this many
// waiting rounds (about 170 KB each) a new one is not kept.
inline constexpr size_t MAX_WAITING_ROUNDS = 200;

class Outbox {
public:
    explicit Outbox(const std::string& saveFolder);

    // A durable copy of the replay at `replayPath`, by a name of its own;
    // returns the copy's path. Throws OnlineError when it cannot be kept.
    std::string Keep(const std::string& replayPath);
    // The waiting replays, oldest first.
    std::vector<std::string> Waiting() const;
    // Removes one that the table has taken; a failure is printed.
    void Remove(const std::string& path) const;

private:
    std::string folder;
    unsigned keptThisRun = 0;
};

}  // namespace online
