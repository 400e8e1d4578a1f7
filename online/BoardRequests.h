#pragma once
// The requests the game makes of a world table, each one HTTP exchange: a
// token for a ranked round, a replay sent signed, the verdict on one. Each
// throws OnlineError when no usable answer comes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "contract/GameBoardContract.h"
#include "online/BoardConnection.h"
#include "online/OnlineError.h"
#include "online/PlayerKeys.h"

namespace online {

// The largest replay a round makes; the table takes no larger file.
inline constexpr size_t MAX_SUBMITTED_BYTES = contract::MAX_REPLAY_FILE_BYTES;

// Every text the table gives for showing (a name, a reason, a refusal)
// comes printable and at most this many characters long: the table may be
// anyone's, and its words reach the player's terminal and screen.
inline constexpr size_t MAX_SHOWN_CHARACTERS = 200;

// How long a table that limits the requests of an address asks to be left
// alone, from its Retry-After header: whole seconds, kept within
// SHORTEST_RETRY_WAIT and LONGEST_RETRY_WAIT, so that a broken or hostile
// value neither has the game hammer the table nor stops its sending for
// the rest of the run. Anything else (none, a date, a word) waits
// UNREAD_RETRY_WAIT.
inline constexpr std::chrono::seconds SHORTEST_RETRY_WAIT{1};
inline constexpr std::chrono::seconds LONGEST_RETRY_WAIT{300};
inline constexpr std::chrono::seconds UNREAD_RETRY_WAIT{30};
std::chrono::seconds RetryWait(const std::string& retryAfter);

// The table answered a replay with a refusal.
class BoardRefusal : public OnlineError {
public:
    BoardRefusal(long status, const std::string& reason, std::chrono::seconds retryWait = {});
    long Status() const { return status; }
    // Sending the same file again cannot help: it is damaged, too large,
    // or its signature does not hold.
    bool Final() const;
    // The table takes no more from this address for a while: the same file
    // goes again after RetryWait().
    bool TooSoon() const { return status == 429; }
    std::chrono::seconds RetryWait() const { return retryWait; }

private:
    long status;
    std::chrono::seconds retryWait;
};

// The file's bytes, refused above the table's cap.
std::string ReadReplayToSend(const std::string& path);

// A fresh token for a ranked round.
std::string AskRoundToken(const BoardConnection& board);

// Sends a replay signed with `keys`; returns the table's id for it. A file
// the table has seen before answers with the first one's id.
int64_t SendReplay(const BoardConnection& board, const std::string& bytes, const PlayerKeys& keys);

struct ReplayVerdict {
    enum class Status { Pending, Verified, Rejected };
    Status status = Status::Pending;
    std::string name;
    std::string reason;
    // "ranked" or "all".
    std::string table;
    // Numbers as the table gave them; 0 when missing.
    int64_t score = 0;
    int64_t rank = 0;
    int64_t entries = 0;
};

ReplayVerdict AskVerdict(const BoardConnection& board, int64_t id);

}  // namespace online
