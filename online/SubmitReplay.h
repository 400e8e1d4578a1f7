#pragma once
// `tarvex --submit FILE`: sends one recorded round to a world table, signed
// with the player's key, waits for the table's verdict and prints it.
#include <chrono>
#include <ostream>
#include <string>

namespace online {

struct SubmitSettings {
    std::string boardUrl;
    // Holds Player.key.
    std::string keyFolder;
    std::chrono::seconds verdictWait{120};
};

// Exit status: 0 the round is on the table (its rank printed), 1 the table
// rejected it (the reason printed), 2 it could not be sent or the table
// refused it (the reason on `err`), 3 no verdict came within the wait.
int SubmitReplayFile(const std::string& path, const SubmitSettings& settings, std::ostream& out,
                     std::ostream& err);

}  // namespace online
