#pragma once
// The game's link with a world table while it runs: a token asked for when
// a new game is chosen, each round's replay kept in the Outbox and sent,
// and the verdict on the last one. The talking happens on a thread of its
// own, which touches neither the platform nor the engine (a call made
// during a round would be recorded); every call here answers at once.
//
// Limits: one request at a time, each bounded by BoardConnection's
// timeouts, so a token asked for while a replay is on its way can come too
// late for its round, which is then unranked. A program that ends while
// sending leaves the replay in the Outbox; the table answers its second
// arrival with the first one's verdict. A table that limits the requests of
// an address (429) gets the rest of the Outbox at the pace its Retry-After
// names, in the same run; rounds of this run go before those of earlier ones.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "online/BoardConnection.h"
#include "online/Outbox.h"
#include "online/WorldStanding.h"

namespace online {

class PlayerKeys;

class WorldClient {
public:
    // Starts sending what waits in the Outbox of `saveFolder`, where the
    // player's key is kept too.
    WorldClient(std::string boardUrl, std::string saveFolder);
    // Waits for the request on its way, if any.
    ~WorldClient();
    WorldClient(const WorldClient&) = delete;
    WorldClient& operator=(const WorldClient&) = delete;

    const std::string& BoardUrl() const { return board.Url(); }

    // A new game may be chosen soon: makes sure a token is on its way or
    // held, so that a round that begins a moment after the choice (the level
    // is loaded once) still finds one.
    void PrepareToken();
    // A new game was chosen: ask for a fresh token for its round.
    void AskForToken();
    // The token for the round that begins now, once: the freshest held, when
    // it is at most TOKEN_FRESH old; empty when none came in time. A token
    // that comes after this is dropped.
    std::string TakeToken();
    // The table ranks a round whose replay arrives within the round's length
    // and 30 seconds of its token's issue: a token this old at the round's
    // start leaves the rest for sending.
    static constexpr std::chrono::seconds TOKEN_FRESH{15};
    // Keeps a copy of the round's replay in the Outbox and sends it.
    void SendRound(const std::string& replayPath);
    // Where the last round sent stands; nothing before the first.
    std::optional<WorldStanding> LastRound() const;

private:
    struct Delivery {
        std::string path;
        // Which round of this run it is; 0 for one that waited in the
        // Outbox. Only the last round's verdict is shown.
        uint64_t round = 0;
    };
    void Work();
    void FetchToken(uint64_t askedFor);
    void Deliver(const Delivery& delivery);
    void AskLastVerdict(int64_t id);
    // Notes where round `round` stands, unless a newer one was sent since.
    void Settle(uint64_t round, const WorldStanding& standing);
    const PlayerKeys& Keys();

    const BoardConnection board;
    const std::string saveFolder;
    Outbox outbox;
    std::unique_ptr<PlayerKeys> keys;  // read on the thread at the first sending

    mutable std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    bool tokenWanted = false;
    // Counts requests and takings of tokens, so that an answer to an
    // older request is not taken for the current one.
    uint64_t tokenRequest = 0;
    std::string heldToken;
    std::chrono::steady_clock::time_point heldSince;
    std::deque<Delivery> deliveries;
    // A table that limits the requests of an address said when to come
    // back: the deliveries wait until then, tokens and verdicts do not.
    std::chrono::steady_clock::time_point sendingResumes;
    uint64_t roundsSent = 0;
    std::optional<WorldStanding> lastRound;
    // The last round's replay as the table knows it, until its verdict.
    std::optional<int64_t> awaitedVerdict;
    std::chrono::steady_clock::time_point nextVerdictAsk;
    std::chrono::steady_clock::time_point verdictDeadline;
    std::thread worker;
};

}  // namespace online
