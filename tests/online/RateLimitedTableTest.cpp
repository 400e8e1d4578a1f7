// A table that limits the requests of an address (as tarvex-board does, 429
// with Retry-After) still gets the whole Outbox in one run, at the pace it
// asks for; a Retry-After that is broken or hostile neither has the game
// hammer the table nor holds it up.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/BoardRequests.h"
#include "online/Outbox.h"
#include "online/WorldClient.h"
#include "support/StandInBoard.h"
#include "support/TestFiles.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

TEST(RetryWait, KeepsTheTablesWaitWithinBounds) {
    struct Case {
        const char* retryAfter;
        seconds wait;
    };
    for (const Case& c : std::vector<Case>{
             {"3", seconds(3)},
             {" 4\t", seconds(4)},
             {"300", seconds(300)},
             {"0", online::SHORTEST_RETRY_WAIT},
             {"301", online::LONGEST_RETRY_WAIT},
             {"999999999", online::LONGEST_RETRY_WAIT},
             // Past every integer type.
             {"99999999999999999999999999999999", online::LONGEST_RETRY_WAIT},
             {"00000000000000000000000000000007", seconds(7)},
             {"", online::UNREAD_RETRY_WAIT},
             {"-1", online::UNREAD_RETRY_WAIT},
             {"2.5", online::UNREAD_RETRY_WAIT},
             {"soon", online::UNREAD_RETRY_WAIT},
             {"Wed, 21 Oct 2015 07:28:00 GMT", online::UNREAD_RETRY_WAIT},
         }) {
        EXPECT_EQ(online::RetryWait(c.retryAfter), c.wait) << '"' << c.retryAfter << '"';
    }
}

// What the scripted table saw: the replays it took in order, how often it
// said "too soon", and whether any request came before the time it gave.
struct Seen {
    std::mutex lock;
    std::vector<std::string> taken;
    int refused = 0;
    int early = 0;
    Clock::time_point toldUntil;
    Clock::time_point lastTaken;
};

// Takes BURST replays at once, then one a second, like the board's bucket.
constexpr size_t BURST = 2;

StandInBoard LimitingTable(Seen& seen) {
    return StandInBoard([&seen](httplib::Server& server) {
        server.Post("/api/v1/replays", [&seen](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard<std::mutex> guard(seen.lock);
            const auto now = Clock::now();
            seen.early += now < seen.toldUntil ? 1 : 0;
            if (seen.taken.size() >= BURST && now < seen.lastTaken + seconds(1)) {
                ++seen.refused;
                seen.toldUntil = now + seconds(1);
                response.status = 429;
                response.set_header("Retry-After", "1");
                response.set_content(R"({"error":"too many requests from this address"})",
                                     "application/json");
                return;
            }
            seen.lastTaken = now;
            seen.taken.push_back(request.body);
            response.status = 202;
            response.set_content(R"({"id":)" + std::to_string(seen.taken.size()) + "}", "application/json");
        });
        server.Get(R"(/api/v1/replays/\d+)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"status":"verified","rank":1,"entries":1,"table":"all"})",
                                 "application/json");
        });
    });
}

// Waits up to `limit` for `done`.
bool Await(const std::function<bool()>& done, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class RateLimitedTableTest : public ::testing::Test {
protected:
    TemporaryDirectory saves;
    // Rounds an earlier run could not send, in the Outbox, oldest first.
    std::vector<std::string> Backlog(int count) const {
        std::vector<std::string> rounds;
        for (int index = 0; index < count; ++index) {
            rounds.push_back("waiting round " + std::to_string(index));
            saves.Write(std::string(online::OUTBOX_FOLDER_NAME) + "/00000000000" + std::to_string(index) +
                            "-1-0.tvxreplay",
                        rounds.back());
        }
        return rounds;
    }
    size_t Waiting() const { return online::Outbox(saves.Path().string()).Waiting().size(); }
};

TEST_F(RateLimitedTableTest, SendsABacklogLargerThanTheBurstInOneRunAtTheTablesPace) {
    const std::vector<std::string> backlog = Backlog(BURST + 3);
    saves.Write("Last.tvxreplay", "this run's round");
    Seen seen;
    const StandInBoard table = LimitingTable(seen);
    online::WorldClient client(table.Url(), saves.Path().string());
    // A round of this run, ended while the backlog waits for the table.
    ASSERT_TRUE(Await(
        [&] {
            const std::lock_guard<std::mutex> guard(seen.lock);
            return seen.refused > 0;
        },
        seconds(10)));
    client.SendRound((saves.Path() / "Last.tvxreplay").string());

    EXPECT_TRUE(Await([&] { return Waiting() == 0; }, seconds(20))) << Waiting() << " rounds still wait";
    EXPECT_TRUE(Await(
        [&] {
            return client.LastRound() && client.LastRound()->stage != online::WorldStanding::Stage::Sending;
        },
        seconds(5)));
    const std::lock_guard<std::mutex> guard(seen.lock);
    EXPECT_GE(seen.refused, 1) << "the table's limit was never met";
    EXPECT_EQ(seen.early, 0) << "requests came before the table's Retry-After";
    // This run's round goes first when the table takes again, the backlog
    // in its order.
    std::vector<std::string> expected = backlog;
    expected.insert(expected.begin() + BURST, "this run's round");
    EXPECT_EQ(seen.taken, expected);
    EXPECT_EQ(online::WorldLine(*client.LastRound()), "World: 1st of 1 (all)");
}

// Each value would stall or flood a client that took it as it stands: the
// round is asked for once, not again at once, and the game ends at once.
TEST_F(RateLimitedTableTest, ABrokenRetryAfterNeitherFloodsTheTableNorHoldsUpTheGame) {
    for (const char* retryAfter :
         {"99999999999999999999999999999999", "-1", "0x10", "", "Wed, 21 Oct 2015 07:28:00 GMT"}) {
        Backlog(1);
        int asked = 0;
        std::mutex lock;
        const StandInBoard table([&](httplib::Server& server) {
            server.Post("/api/v1/replays", [&](const httplib::Request&, httplib::Response& response) {
                const std::lock_guard<std::mutex> guard(lock);
                ++asked;
                response.status = 429;
                if (*retryAfter != '\0') {
                    response.set_header("Retry-After", retryAfter);
                }
            });
        });
        Clock::time_point ending;
        {
            online::WorldClient client(table.Url(), saves.Path().string());
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            ending = Clock::now();
        }
        EXPECT_LT(Clock::now() - ending, seconds(1)) << '"' << retryAfter << "\": the game waited to end";
        const std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(asked, 1) << '"' << retryAfter << '"';
        EXPECT_EQ(Waiting(), 1u) << "the round still waits for the next start";
    }
}

}  // namespace
