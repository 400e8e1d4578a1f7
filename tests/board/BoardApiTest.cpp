// The board over HTTP on the loopback, with a stand-in game whose verdicts
// each test scripts: what a hostile or careless client gets back, and what
// reaches the table. Every case runs on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "BoardFixture.h"
#include "board/Signatures.h"

namespace {

using boardtest::PlayerKey;
using boardtest::RunningBoard;
using boardtest::ScriptedReplay;
using boardtest::VerifiedJson;
using nlohmann::json;

// Each test starts its own RunningBoard on the backend given by the parameter. The exact totals
// and ranks checked below count on that board starting with an empty table.
class BoardApiTest : public ::testing::TestWithParam<boardtest::Backend> {};
INSTANTIATE_TEST_SUITE_P(OnEachDatabase, BoardApiTest, boardtest::BOTH_BACKENDS, boardtest::BackendName);

// Returns the id of an accepted replay. 202 means only that the file was taken; the outcome comes
// later, through AwaitVerdict. The checks are EXPECT because a fatal assertion cannot be used in a
// function that returns a value.
int64_t SubmittedId(const httplib::Result& answer) {
    EXPECT_TRUE(answer);
    EXPECT_EQ(answer->status, 202) << answer->body;
    return json::parse(answer->body).at("id").get<int64_t>();
}

TEST_P(BoardApiTest, RefusesWhatItCannotTakeWithAReason) {
    RunningBoard board(GetParam());
    const PlayerKey key;
    const std::string replay = ScriptedReplay(0, VerifiedJson("Ann", 100, "a1"));
    const httplib::Headers signedHeaders = {{board::KEY_HEADER, key.PublicHex()},
                                            {board::SIGNATURE_HEADER, key.SignHex(replay)}};
    // A real signature by the same key, but over one more byte. It is well formed, so the 401
    // below shows that the signature is checked against the body.
    const httplib::Headers otherSignature = {{board::KEY_HEADER, key.PublicHex()},
                                             {board::SIGNATURE_HEADER, key.SignHex(replay + "x")}};
    httplib::Headers gzipped = signedHeaders;
    gzipped.emplace("Content-Encoding", "gzip");
    // One byte over the limit, the smallest body that has to be refused for its size.
    const std::string tooLarge(board::MAX_REPLAY_BYTES + 1, 'x');
    struct Case {
        const char* what;
        httplib::Headers headers;
        std::string body;
        std::string type;
        int status;
    };
    // Cases differ from a good request in as little as possible, so the status tells which check
    // answered. The empty body is correctly signed, so a 401 cannot hide the expected 400. The
    // oversized body carries the signature of the short replay: expecting 413 and not 401 requires
    // the size to be judged before the signature.
    const std::vector<Case> cases = {
        {"no key", {}, replay, "application/octet-stream", 400},
        {"key not hex",
         {{board::KEY_HEADER, "zz"}, {board::SIGNATURE_HEADER, key.SignHex(replay)}},
         replay,
         "application/octet-stream",
         400},
        {"signature of other bytes", otherSignature, replay, "application/octet-stream", 401},
        {"not a file type", signedHeaders, replay, "text/plain", 415},
        {"compressed body", gzipped, replay, "application/octet-stream", 415},
        {"empty body",
         {{board::KEY_HEADER, key.PublicHex()}, {board::SIGNATURE_HEADER, key.SignHex("")}},
         "",
         "application/octet-stream",
         400},
        {"over 8 MiB", signedHeaders, tooLarge, "application/octet-stream", 413},
    };
    for (const Case& c : cases) {
        const auto answer = board.Client().Post("/api/v1/replays", c.headers, c.body, c.type.c_str());
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
        // A refusal must be JSON with a non-empty error text; a body that does not parse or lacks
        // the field throws and fails the test.
        EXPECT_FALSE(json::parse(answer->body).at("error").get<std::string>().empty()) << c.what;
    }
    const auto scores = board.Client().Get("/api/v1/scores");
    EXPECT_EQ(json::parse(scores->body).at("total"), 0) << "nothing refused reached the table";
    // Unknown words and numbers out of range are errors and are not replaced by defaults. Limits
    // of 0 and 101 lie just outside what is accepted, and 1x shows that a number with text behind
    // it is not cut down to 1.
    for (const char* query : {"table=best", "period=year", "limit=0", "limit=101", "offset=-1", "limit=1x"}) {
        const auto answer = board.Client().Get(std::string("/api/v1/scores?") + query);
        EXPECT_EQ(answer->status, 400) << query;
    }
}

// The status of a request for a token that a proxy says comes from
// `forwardedFor`.
int AskToken(const RunningBoard& board, const std::string& forwardedFor) {
    return board.Client()
        .Post("/api/v1/rounds", {{"X-Forwarded-For", forwardedFor}}, "", "application/json")
        ->status;
}

TEST_P(BoardApiTest, TheSameFileTwiceIsAConflictNamingTheFirst) {
    RunningBoard board(GetParam());
    const PlayerKey key;
    const std::string replay = ScriptedReplay(0, VerifiedJson("Ann", 100, "a1"));
    const int64_t first = SubmittedId(board.Submit(replay, key));
    // Sent without waiting for a verdict on the first, so the conflict must be found whether or
    // not that replay has been judged yet.
    const auto again = board.Submit(replay, key);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 409);
    EXPECT_EQ(json::parse(again->body).at("id"), first);
}

TEST_P(BoardApiTest, AnAddressThatSendsTooFastIsToldWhenToComeBack) {
    board::ApiLimits limits;
    // Two posts pass at once and the third is refused. The refill time is long compared with the
    // test, so no new allowance should arrive in between.
    limits.posts.burst = 2;
    limits.posts.refillSeconds = 60;
    RunningBoard board(GetParam(), limits);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(board.Client().Post("/api/v1/rounds", "", "application/json")->status, 200);
    }
    const auto refused = board.Client().Post("/api/v1/rounds", "", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    // A value of 0 would send the client straight back; a missing header makes stoi throw.
    EXPECT_GE(std::stoi(refused->get_header_value("Retry-After")), 1);
    EXPECT_EQ(board.Client().Get("/healthz")->status, 200) << "reading is not limited";
}

TEST_P(BoardApiTest, BehindATrustedProxyEachForwardedClientHasItsOwnRate) {
    board::ApiLimits limits;
    limits.posts.burst = 1;
    limits.posts.refillSeconds = 60;
    // The test's own client connects over the loopback, which makes it the proxy in this setup.
    ASSERT_TRUE(limits.trustedProxies.Add("127.0.0.1"));
    RunningBoard board(GetParam(), limits);
    EXPECT_EQ(AskToken(board, "203.0.113.5"), 200);
    EXPECT_EQ(AskToken(board, "203.0.113.5"), 429);
    EXPECT_EQ(AskToken(board, "203.0.113.6"), 200) << "another client behind the same proxy";
    EXPECT_EQ(AskToken(board, "203.0.113.6, 203.0.113.5"), 429)
        << "the proxy's entry counts, not the client's own";
}

TEST_P(BoardApiTest, WithoutATrustedProxyTheHeaderChangesNothing) {
    board::ApiLimits limits;
    limits.posts.burst = 1;
    limits.posts.refillSeconds = 60;
    // No proxy is listed here, so both requests count against the one loopback address and the
    // second exceeds the burst of 1, although the header names another client.
    RunningBoard board(GetParam(), limits);
    EXPECT_EQ(AskToken(board, "203.0.113.5"), 200);
    EXPECT_EQ(AskToken(board, "203.0.113.6"), 429)
        << "a client that writes the header is still its own address";
}

TEST_P(BoardApiTest, AVerifiedRoundIsOnTheTableWithItsReplayedScore) {
    RunningBoard board(GetParam());
    const PlayerKey ann;
    const PlayerKey bob;
    // The score the client might claim is nowhere in a request: the
    // table holds what the verifier's replay reached.
    const std::string annRound = ScriptedReplay(0, VerifiedJson("Ann", 250, "a1"));
    const int64_t annId = SubmittedId(board.Submit(annRound, ann));
    const int64_t bobId = SubmittedId(board.Submit(ScriptedReplay(0, VerifiedJson("Bob", 300, "b1")), bob));
    const json annStatus = board.AwaitVerdict(annId);
    EXPECT_EQ(annStatus.at("status"), "verified");
    EXPECT_EQ(annStatus.at("score"), 250);
    EXPECT_EQ(annStatus.at("table"), "all");
    EXPECT_EQ(board.AwaitVerdict(bobId).at("rank"), 1);
    // Asked again on purpose: the first answer for Ann may date from before Bob's verdict, when
    // she could still have been first. Only after both verdicts is rank 2 certain.
    EXPECT_EQ(board.AwaitVerdict(annId).at("rank"), 2);

    const json scores = json::parse(board.Client().Get("/api/v1/scores?table=all&period=day")->body);
    ASSERT_EQ(scores.at("entries").size(), 2u);
    EXPECT_EQ(scores.at("entries")[0].at("name"), "Bob");
    EXPECT_EQ(scores.at("entries")[1].at("score"), 250);
    const auto file = board.Client().Get("/replays/" + std::to_string(annId) + ".tvxreplay");
    ASSERT_TRUE(file);
    // The download has to return the submitted bytes unchanged.
    EXPECT_EQ(file->body, annRound);
    EXPECT_EQ(json::parse(board.Client().Get("/api/v1/scores?table=ranked")->body).at("total"), 0)
        << "a round without a token is not ranked";
}

TEST_P(BoardApiTest, ARejectedRoundSaysWhyAndStaysOffTheTable) {
    RunningBoard board(GetParam());
    const PlayerKey key;
    // A verdict that names the frame only as a number, with a null reason. The board has to put
    // the readable reason together itself, which the search for "frame 412" below checks.
    const json forged = {{"name", "Ann"},
                         {"firstDifferingFrame", 412},
                         {"difference", "the mouse differs"},
                         {"reason", nullptr}};
    const int64_t id = SubmittedId(board.Submit(ScriptedReplay(1, forged.dump()), key));
    const json status = board.AwaitVerdict(id);
    EXPECT_EQ(status.at("status"), "rejected");
    EXPECT_NE(status.at("reason").get<std::string>().find("frame 412"), std::string::npos) << status;
    EXPECT_TRUE(status.at("score").is_null());
    // The id stays known to the status request, but the file of a rejected round is not served.
    EXPECT_EQ(board.Client().Get("/replays/" + std::to_string(id) + ".tvxreplay")->status, 404);
    EXPECT_EQ(json::parse(board.Client().Get("/api/v1/scores")->body).at("total"), 0);
}

TEST_P(BoardApiTest, NamesBelongToTheirFirstKeyAndARoundCountsOnce) {
    RunningBoard board(GetParam());
    const PlayerKey ann;
    const PlayerKey thief;
    const int64_t first = SubmittedId(board.Submit(ScriptedReplay(0, VerifiedJson("Ann", 100, "a1")), ann));
    // Ann's round must be judged before the cases run, since they depend on her key holding the
    // name and on round a1 being recorded.
    ASSERT_EQ(board.AwaitVerdict(first).at("status"), "verified");
    struct Case {
        const char* what;
        std::string json;
        const PlayerKey& key;
        const char* status;
        const char* reason;
    };
    // The first name differs from Ann's in capitals and outer spaces only, so names are compared
    // without them. The second case has another name and therefore other bytes: it gets past the
    // check for identical files and is caught by its verdict, through the repeated a1. The third
    // shows that the owner can go on using her name.
    const std::vector<Case> cases = {
        {"Ann's name under another key", VerifiedJson(" ANN ", 900, "t1"), thief, "rejected", "belongs to"},
        {"Ann's round again under another name", VerifiedJson("Eve", 100, "a1"), thief, "rejected",
         "same round as replay"},
        {"Ann's name under her own key", VerifiedJson("ann", 120, "a2"), ann, "verified", ""},
    };
    for (const Case& c : cases) {
        const json status = board.AwaitVerdict(SubmittedId(board.Submit(ScriptedReplay(0, c.json), c.key)));
        EXPECT_EQ(status.at("status"), c.status) << c.what << ": " << status;
        // An empty expected text is found in any string, so for the verified case this only
        // requires the reason to be a string and not null.
        EXPECT_NE(status.at("reason").get<std::string>().find(c.reason), std::string::npos) << c.what;
    }
    const json scores = json::parse(board.Client().Get("/api/v1/scores")->body);
    ASSERT_EQ(scores.at("entries").size(), 1u) << "one line a name: " << scores;
    // Ann has two verified rounds, 100 and 120; her single line shows the better one.
    EXPECT_EQ(scores.at("entries")[0].at("score"), 120);
}

TEST_P(BoardApiTest, ATokenRanksOneRoundThatArrivesInTime) {
    RunningBoard board(GetParam());
    const PlayerKey key;
    const json issued = json::parse(board.Client().Post("/api/v1/rounds", "", "application/json")->body);
    const std::string token = issued.at("token");
    // Stored directly with an earlier issue time, so the test need not wait. 121 s is one more
    // than the 90 + 30 allowed, and time passing during the test only makes the token older.
    board.Store().SaveToken(
        {"0123456789abcdef0123456789abcdef", issued.at("issued_at").get<int64_t>() - 121});
    struct Case {
        const char* what;
        std::string token;
        const char* table;
    };
    // The order matters: the second case needs the token already used by the first. The loop waits
    // for each verdict before it sends the next round, which guarantees that.
    const std::vector<Case> cases = {
        {"fresh token", token, "ranked"},
        {"the same token again", token, "all"},
        {"issued more than 90 + 30 s before", "0123456789abcdef0123456789abcdef", "all"},
        {"a token this board never issued", "ffffffffffffffffffffffffffffffff", "all"},
    };
    int digest = 0;
    for (const Case& c : cases) {
        const json tokenField = {{"token", c.token}};
        // The counter gives each round its own name and digest (P0 with d0, P1 with d1), so none
        // is rejected as a repeat and only the token decides the table.
        const std::string round = ScriptedReplay(
            0,
            VerifiedJson("P" + std::to_string(digest), 100, "d" + std::to_string(digest), tokenField.dump()));
        ++digest;
        const json status = board.AwaitVerdict(SubmittedId(board.Submit(round, key)));
        EXPECT_EQ(status.at("table"), c.table) << c.what;
    }
}

TEST_P(BoardApiTest, ClientsSendingAtOnceAreEachAnsweredAndNoneIsLost) {
    board::ApiLimits limits;
    // All clients share the loopback address and send 6 * 4 = 24 posts together, so the burst has
    // to be above that to keep the rate limit out of this test.
    limits.posts.burst = 100;
    RunningBoard board(GetParam(), limits);
    constexpr int CLIENTS = 6;
    constexpr int EACH = 4;
    // Sized before the threads start. Each thread appends only to its own list, so no lock is
    // needed, and the lists are read after all threads have been joined.
    std::vector<std::vector<int64_t>> ids(CLIENTS);
    std::vector<std::thread> clients;
    for (int c = 0; c < CLIENTS; ++c) {
        // The client number is captured by value because the loop goes on changing it. The rest is
        // captured by reference and outlives the threads, which are joined below.
        clients.emplace_back([&, c] {
            const PlayerKey key;
            for (int i = 0; i < EACH; ++i) {
                // One name per key, since a name used under a second key would be rejected.
                const std::string name = "C" + std::to_string(c);
                const auto answer = board.Submit(
                    ScriptedReplay(0, VerifiedJson(name, 10 * i, name + "-" + std::to_string(i))), key);
                // A failed request is simply not recorded; the size check after the join reports
                // it as a missing id.
                if (answer && answer->status == 202) {
                    ids[c].push_back(json::parse(answer->body).at("id").get<int64_t>());
                }
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    for (const auto& sent : ids) {
        ASSERT_EQ(sent.size(), static_cast<size_t>(EACH));
        for (const int64_t id : sent) {
            EXPECT_EQ(board.AwaitVerdict(id).at("status"), "verified") << id;
        }
    }
    // 24 rounds are verified, but the table has one line a name, so the total is 6.
    EXPECT_EQ(json::parse(board.Client().Get("/api/v1/scores")->body).at("total"), CLIENTS);
}

TEST_P(BoardApiTest, ThePageShowsNamesAsText) {
    RunningBoard board(GetParam());
    const PlayerKey key;
    const std::string name = "<img src=x onerror=alert(1)>";
    // The verdict is awaited first because the name appears on the page only once the round is on
    // the table.
    ASSERT_EQ(
        board.AwaitVerdict(SubmittedId(board.Submit(ScriptedReplay(0, VerifiedJson(name, 77, "x")), key)))
            .at("status"),
        "verified");
    const auto page = board.Client().Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // Absence of the raw name would also hold for a page that leaves the name out, so the next
    // check looks for the escaped form.
    EXPECT_EQ(page->body.find(name), std::string::npos);
    EXPECT_NE(page->body.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
    EXPECT_EQ(page->body.find("<script"), std::string::npos);
}

}  // namespace
