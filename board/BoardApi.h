#pragma once
// The board's HTTP face, version 1 (README, "The leaderboard"): thin
// handlers that check what a client sent, ask the store, and answer in
// JSON, plus the table page and the replay files. Every client is held to
// a body cap read before the body, read and idle timeouts, and a request
// rate per address. /healthz and /metrics are for the operator's monitoring.
#include <memory>
#include <string>

#include "board/BoardMetrics.h"
#include "board/BoardStore.h"
#include "board/JobRunner.h"
#include "board/TrustedProxies.h"
#include "contract/GameBoardContract.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace board {

// The largest replay file the game makes.
inline constexpr size_t MAX_REPLAY_BYTES = contract::MAX_REPLAY_FILE_BYTES;

struct ApiLimits {
    int readTimeoutSeconds = 10;
    int keepAliveSeconds = 5;
    // Submissions and tokens per address: a burst, then one each interval.
    RatePolicy posts;
    // The reverse proxies whose X-Forwarded-For names the client that the
    // limits apply to; none by default.
    TrustedProxies trustedProxies;
};

class BoardApi {
public:
    BoardApi(BoardStore& store, JobRunner& jobs, const ApiLimits& limits, BoardMetrics& metrics);
    ~BoardApi();
    BoardApi(const BoardApi&) = delete;
    BoardApi& operator=(const BoardApi&) = delete;

    // Binds to host:port (port 0 takes a free one); returns the port, or
    // -1 when the address cannot be had.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving failed.
    bool Serve();
    void Stop();

private:
    void Route();
    std::string ClientAddress(const httplib::Request& request) const;

    BoardStore& Store;
    JobRunner& Jobs;
    BoardMetrics& Metrics;
    RatePolicy Posts;
    TrustedProxies Proxies;
    std::unique_ptr<httplib::Server> Server;
};

}  // namespace board
