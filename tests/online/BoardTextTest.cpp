// Whatever a world table says is shown defused: `--submit`'s lines and the
// network thread's reports and world line carry no control character, no
// broken UTF-8 and no text longer than a line, however hostile the table.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/PrintableText.h"
#include "online/SubmitReplay.h"
#include "online/WorldClient.h"
#include "support/StandInBoard.h"
#include "support/TestFiles.h"

namespace {

// One text a table might send and the form it must be shown in. `what` names the row when a check
// fails.
struct HostileText {
    const char* what;
    // As it stands in the table's JSON, quotes included.
    std::string json;
    // One "?" stands for each control character, and the printable rest of an escape sequence
    // stays as plain text.
    std::string shown;
};

const std::vector<HostileText>& HostileTexts() {
    static const std::vector<HostileText> texts = {
        {"a title change", R"("\u001b]0;owned\u0007")", "?]0;owned?"},
        {"a screen clear", R"("\u001b[2J\u001b[Hgone")", "?[2J?[Hgone"},
        {"a C1 control sequence", R"("\u009b31mred\u0085")", "?31mred?"},
        {"a NUL", R"("cut\u0000here")", "cut?here"},
        {"line ends, a tab, DEL", R"("one\r\ntwo\tthree\u007f")", "one??two?three?"},
        {"an over-long text", "\"" + std::string(5000, 'x') + "\"", std::string(199, 'x') + "…"},
        {"an over-long text of wide characters",
         "\"" +
             [] {
                 // 300 characters but 600 bytes. Together with the row of x this shows that the
                 // limit counts characters: cutting by bytes would keep too few or split an "é" in
                 // two.
                 std::string wide;
                 for (int count = 0; count < 300; ++count) {
                     wide += "é";
                 }
                 return wide;
             }() +
             "\"",
         [] {
             // 199 characters and the ellipsis make 200, the longest text shown.
             std::string wide;
             for (int count = 0; count < 199; ++count) {
                 wide += "é";
             }
             return wide + "…";
         }()},
    };
    return texts;
}

// A table that takes every replay as number 7 and answers its verdict and
// any refusal with the JSON objects given.
struct ScriptedVerdicts {
    // The defaults describe a replay that was accepted, so a test names only the fields it
    // changes.
    int replayStatus = 202;
    std::string replayAnswer = R"({"id":7})";
    std::string verdict = "{}";
};

// The script is captured by value at both levels, because the handlers run long after the caller's
// temporary is gone. The verdict's handler sets no status, so it goes out as 200.
StandInBoard BoardAnswering(const ScriptedVerdicts& script) {
    return StandInBoard([script](httplib::Server& server) {
        server.Post("/api/v1/replays", [script](const httplib::Request&, httplib::Response& response) {
            response.status = script.replayStatus;
            response.set_content(script.replayAnswer, "application/json");
        });
        server.Get("/api/v1/replays/7", [script](const httplib::Request&, httplib::Response& response) {
            response.set_content(script.verdict, "application/json");
        });
    });
}

class BoardTextTest : public ::testing::Test {
protected:
    // Has to stay above `replay`: members are initialised in the order they are declared, and the
    // path is built from this folder.
    TemporaryDirectory folder;
    std::string replay = (folder.Path() / "Last.tvxreplay").string();
    void SetUp() override { folder.Write("Last.tvxreplay", "a round"); }

    // `--submit`'s exit status, what it printed and what it reported.
    struct Printed {
        int status;
        std::string out;
        std::string err;
    };
    // Hands in string streams for the output and the errors, so both texts can be compared whole,
    // line ends included.
    Printed Submit(const StandInBoard& board) const {
        const online::SubmitSettings settings{board.Url(), folder.Path().string(), std::chrono::seconds(5)};
        std::ostringstream out;
        std::ostringstream err;
        const int status = online::SubmitReplayFile(replay, settings, out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(BoardTextTest, SubmitPrintsTheTablesTextsDefused) {
    for (const HostileText& text : HostileTexts()) {
        const std::string sent = "sent to ";
        {
            // `text.json` brings its own quotes, so it is spliced in bare.
            const StandInBoard board =
                BoardAnswering({.verdict = R"({"status":"rejected","reason":)" + text.json + "}"});
            const Printed printed = Submit(board);
            EXPECT_EQ(printed.status, 1) << text.what;
            EXPECT_EQ(printed.out, sent + board.Url() + " as replay 7\nrejected: " + text.shown + "\n")
                << text.what;
        }
        {
            // The same text stands in two fields, so both are checked for being defused, each on
            // its own.
            const StandInBoard board =
                BoardAnswering({.verdict = R"({"status":"verified","score":3,"rank":1,"entries":2,"name":)" +
                                           text.json + R"(,"table":)" + text.json + "}"});
            const Printed printed = Submit(board);
            EXPECT_EQ(printed.status, 0) << text.what;
            EXPECT_EQ(printed.out, sent + board.Url() + " as replay 7\nverified: " + text.shown +
                                       ", score 3, 1 of 2 (" + text.shown + ")\n")
                << text.what;
        }
        {
            const StandInBoard board =
                BoardAnswering({.replayStatus = 400, .replayAnswer = R"({"error":)" + text.json + "}"});
            const Printed printed = Submit(board);
            EXPECT_EQ(printed.status, 2) << text.what;
            // The "sent to" line appears once the table has taken the replay, so a refusal leaves
            // the output empty.
            EXPECT_EQ(printed.out, "") << text.what;
            EXPECT_EQ(printed.err, "tarvex: the table refused the round (400): " + text.shown + "\n")
                << text.what;
        }
    }
}

// Bytes that are no UTF-8 make no JSON: the answer is refused as a whole
// and none of its bytes is printed.
TEST_F(BoardTextTest, SubmitPrintsNothingOfAnAnswerThatIsNoUtf8) {
    // 0xE9 followed by "t" or ESC is a lead byte without its continuation, and 0xC0 0xAF is an
    // overlong form; neither is valid UTF-8. The literal is not a raw one because the `\x` escapes
    // must become real bytes.
    const StandInBoard board =
        BoardAnswering({.verdict = "{\"status\":\"rejected\",\"reason\":\"\xE9t\xE9\x1B[2J\xC0\xAF\"}"});
    const Printed printed = Submit(board);
    EXPECT_EQ(printed.status, 2);
    // The status named is 200, that of the verdict's answer; the upload before it was answered
    // with 202.
    EXPECT_EQ(printed.err, "tarvex: the table answered 200 without JSON\n");
}

// Waits up to 10 s for the last round to be settled; its standing then.
std::optional<online::WorldStanding> Settled(const online::WorldClient& client) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto standing = client.LastRound();
        // There may be no standing yet just after the round is handed over, and `Sending` is not
        // final, so both mean waiting on.
        if (standing && standing->stage != online::WorldStanding::Stage::Sending) {
            return standing;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// The network thread's reports on stderr and the world line the highscore
// screen shows.
TEST_F(BoardTextTest, TheRunningGameShowsTheTablesTextsDefused) {
    for (const HostileText& text : HostileTexts()) {
        const std::string rejected = R"({"status":"rejected","reason":)" + text.json + "}";
        const std::string refused = R"({"error":)" + text.json + "}";
        // The first script accepts the replay and rejects it in the verdict, the second refuses
        // the upload itself. The text reaches the player by a different way in each.
        for (const ScriptedVerdicts& script : {
                 ScriptedVerdicts{.verdict = rejected},
                 ScriptedVerdicts{.replayStatus = 500, .replayAnswer = refused},
             }) {
            const StandInBoard board = BoardAnswering(script);
            // Its own saves each time: a refused round waits in the Outbox.
            const TemporaryDirectory saves;
            std::ostringstream reports;
            // Redirected before the client exists, so that nothing its network thread reports is
            // missed.
            std::streambuf* const stderrBuffer = std::cerr.rdbuf(reports.rdbuf());
            std::optional<online::WorldStanding> standing;
            {
                // The client lives in a block of its own so that it is gone before stderr is put
                // back and `reports` is read.
                online::WorldClient client(board.Url(), saves.Path().string());
                client.SendRound(replay);
                standing = Settled(client);
            }
            std::cerr.rdbuf(stderrBuffer);
            // Comes after stderr is restored: a failing ASSERT leaves the function at once, and
            // `std::cerr` would be left pointing into the destroyed `reports`.
            ASSERT_TRUE(standing) << text.what;
            if (script.replayStatus == 202) {
                // The screen's line is narrower than the 200 characters a text may have, so the
                // defused text is cut a second time, prefix included. The report on stderr carries
                // it in full.
                EXPECT_EQ(online::WorldLine(*standing),
                          FitCharacters("World: rejected: " + text.shown, online::WORLD_LINE_CHARACTERS))
                    << text.what;
                EXPECT_EQ(reports.str(), "tarvex: world table: the round was rejected: " + text.shown + "\n")
                    << text.what;
            } else {
                EXPECT_EQ(reports.str(),
                          "tarvex: world table: the table refused the round (500): " + text.shown + "\n")
                    << text.what;
            }
        }
    }
}

}  // namespace
