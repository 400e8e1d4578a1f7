// The real tarvex-board judging real rounds with the real game: rounds the
// suite recorded by playing verify with their scores; a forged, renamed,
// damaged or foreign round does not; a board killed while jobs wait
// finishes them after its restart.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <thread>

#include "board/BoardFixture.h"
#include "board/Signatures.h"
#include "online/Outbox.h"
#include "online/WorldClient.h"
#include "support/ReplayRewrite.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using boardtest::PlayerKey;
using nlohmann::json;

// Two rounds recorded with the same level start: one fragged the standing
// bot, one was ended by a signal.
const fs::path ROUNDS = TARVEX_RECORDED_ROUNDS_DIR;
const fs::path STANDING_FRAG = ROUNDS / "standing_frag" / "round.tvxreplay";
const fs::path ENDED_BY_SIGNAL = ROUNDS / "walk_then_signal" / "round.tvxreplay";

// The zeroed address asks for port 0, which makes the kernel pick a free one, and getsockname
// reads back which. The socket never listens or connects, so closing it gives the port up at once
// for the board to bind.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

class BoardWithGame : public ::testing::Test {
protected:
    // The game is copied so that what a test writes into its folder, such as Player.key, stays
    // with that test. Startup.dat is replaced by the one the standing_frag round was recorded
    // from; a round with another level start is rejected against it. The port is picked once and
    // kept, so a restarted board answers at the same address.
    void SetUp() override {
        fs::copy(TARVEX_GAME_DIR, folder.Path() / "game", fs::copy_options::recursive);
        fs::copy_file(ROUNDS / "standing_frag" / "Startup.dat",
                      folder.Path() / "game" / "Data" / "Startup.dat", fs::copy_options::overwrite_existing);
        port = FreePort();
        StartBoard();
    }
    void TearDown() override { StopBoard(SIGTERM); }

    // Uses the same data folder and port at every call, so a second start picks up the jobs the
    // first one left. A failure here inside SetUp keeps the test body from running; called from a
    // test body, it ends only this function.
    void StartBoard() {
        // One process: a job it held when killed is free again 10 s on.
        board = StartProgram({TARVEX_BOARD_PROGRAM, "--data", (folder.Path() / "data").string(), "--game",
                              (folder.Path() / "game").string(), "--listen",
                              "127.0.0.1:" + std::to_string(port), "--lease", "10"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // The result is empty while nothing listens on the port yet, so it is tested before
            // its status is read.
            if (const auto answer = Client().Get("/healthz"); answer && answer->status == 200) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        FAIL() << "the board did not answer within 30 s";
    }
    // waitpid returns only when the process is gone, so its port can be bound again by the next
    // start. Setting board to 0 lets TearDown follow a test that has already stopped the board;
    // kill with pid 0 would signal the test's own process group.
    void StopBoard(int signalNumber) {
        if (board > 0) {
            kill(board, signalNumber);
            waitpid(board, nullptr, 0);
            board = 0;
        }
    }

    httplib::Client Client() const { return boardtest::BoardClient(port); }
    // Status 202 means the round was taken into the queue, not that it was judged; the id returned
    // is what AwaitVerdict asks about.
    int64_t Submit(const fs::path& file, const PlayerKey& key) const {
        const auto answer = boardtest::SubmitSigned(port, ReadWholeFile(file), key);
        EXPECT_TRUE(answer);
        EXPECT_EQ(answer->status, 202) << answer->body;
        return json::parse(answer->body).at("id").get<int64_t>();
    }
    json AwaitVerdict(int64_t id) const { return boardtest::AwaitVerdict(port, id); }
    fs::path Copy(const std::string& name) const { return folder.Path() / name; }

    TemporaryDirectory folder;
    int port = 0;
    pid_t board = 0;
};

TEST_F(BoardWithGame, RecordedRoundsGetTheirScoresAndChangedOnesDoNot) {
    const PlayerKey rec;
    const PlayerKey bea;
    const PlayerKey mallory;
    const fs::path forged = Copy("forged.tvxreplay");
    RewriteReplay(
        STANDING_FRAG, forged, [](replay::ReplayHeader& header) { header.playerName = "Mallory"; },
        [](replay::Event& event, uint32_t frame) {
            // One mouse event changes in frame 20, and the replay must part from the recording at
            // exactly that frame, as the expected reason says. The file stays readable, unlike the
            // one with a flipped byte below.
            if (event.tag == replay::Tag::Mouse && frame == 20) {
                event.mouse.x += 25;
            }
        });
    const fs::path renamed = Copy("renamed.tvxreplay");
    RewriteReplay(
        STANDING_FRAG, renamed, [](replay::ReplayHeader& header) { header.playerName = "Eve"; },
        [](replay::Event&, uint32_t) {});
    std::string bytes = ReadWholeFile(STANDING_FRAG);
    // XOR with a non-zero value changes the byte whatever it held.
    bytes[bytes.size() / 2] ^= 0x5A;
    TemporaryDirectory writer;
    writer.Write("damaged.tvxreplay", bytes);

    const int64_t frag = Submit(STANDING_FRAG, rec);
    // The original has to be verified before the cases run: the renamed copy is rejected only as a
    // repeat of a round the board already holds.
    ASSERT_EQ(AwaitVerdict(frag).at("status"), "verified") << AwaitVerdict(frag);
    EXPECT_EQ(AwaitVerdict(frag).at("score"), 135);
    EXPECT_EQ(AwaitVerdict(Submit(ENDED_BY_SIGNAL, bea)).at("score"), 0);

    struct Case {
        const char* what;
        fs::path file;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"one mouse count changed", forged, "at frame 20"},
        {"the same round under another name", renamed, "same round as replay"},
        {"a byte flipped", writer.Path() / "damaged.tvxreplay", "cannot be replayed"},
        {"another level's start", ROUNDS / "window_bonus" / "round.tvxreplay", "Data/Startup.dat differs"},
    };
    for (const Case& c : cases) {
        const json verdict = AwaitVerdict(Submit(c.file, mallory));
        EXPECT_EQ(verdict.at("status"), "rejected") << c.what;
        EXPECT_NE(verdict.at("reason").get<std::string>().find(c.reason), std::string::npos)
            << c.what << ": " << verdict;
    }
    const json table = json::parse(Client().Get("/api/v1/scores")->body);
    // Two entries are the two verified rounds, so none of the four rejected files reached the
    // table. This is an ASSERT because the next line indexes the list; there 135 points must stand
    // ahead of 0.
    ASSERT_EQ(table.at("entries").size(), 2u) << table;
    EXPECT_EQ(table.at("entries")[0].at("name"), "Rec");
}

// Five jobs are queued: two recorded rounds and three copies of the first under other names. The
// test counts verdicts and does not ask which of the four equal rounds was the one verified.
TEST_F(BoardWithGame, AKilledBoardFinishesEveryWaitingJobAfterItsRestart) {
    const PlayerKey rec;
    std::vector<int64_t> ids = {Submit(STANDING_FRAG, rec), Submit(ENDED_BY_SIGNAL, rec)};
    for (int copy = 0; copy < 3; ++copy) {
        const fs::path renamed = Copy("copy" + std::to_string(copy) + ".tvxreplay");
        RewriteReplay(
            STANDING_FRAG, renamed,
            [copy](replay::ReplayHeader& header) { header.playerName = "Copy" + std::to_string(copy); },
            [](replay::Event&, uint32_t) {});
        ids.push_back(Submit(renamed, rec));
    }
    // SIGKILL cannot be caught, so the board gets no chance to tidy up, and the second one has
    // only the data folder to go by. How many jobs were judged by then varies, but the total must
    // not.
    StopBoard(SIGKILL);
    StartBoard();
    int verified = 0;
    for (const int64_t id : ids) {
        const std::string status = AwaitVerdict(id).at("status");
        verified += status == "verified" ? 1 : 0;
    }
    // The frag and the signal round count; the three copies are the frag's
    // round again.
    EXPECT_EQ(verified, 2);
}

// The status stays -1 when the command could not be started or did not end by exiting.
struct ProgramRun {
    int status = -1;
    std::string out;
};

ProgramRun RunProgram(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    // Reads to the end of the output before pclose. Closing the pipe earlier could end a program
    // that is still writing with SIGPIPE and spoil its exit status.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.out.append(buffer, got);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Covers the three exit statuses of --submit: 0 for a verified round, 1 for a rejected one and 2
// when the board cannot be reached.
TEST_F(BoardWithGame, TheGameSendsARoundSignedWithItsOwnKeyAndPrintsTheVerdict) {
    const std::string game = (folder.Path() / "game" / "tarvex").string();
    // This local string hides the fixture's process id of the same name; StopBoard still uses the
    // member.
    const std::string board = " --board http://127.0.0.1:" + std::to_string(port);
    const ProgramRun sent = RunProgram(game + " --submit " + STANDING_FRAG.string() + board);
    EXPECT_EQ(sent.status, 0) << sent.out;
    EXPECT_NE(sent.out.find("verified: Rec, score 135, 1 of 1 (all)"), std::string::npos) << sent.out;
    const fs::path key = folder.Path() / "game" / "Player.key";
    ASSERT_TRUE(fs::exists(key));
    // The mask keeps the nine permission bits, which must be exactly 0600: nobody but the owner
    // may read the key.
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    const ProgramRun foreign =
        RunProgram(game + " --submit " + (ROUNDS / "window_bonus" / "round.tvxreplay").string() + board);
    EXPECT_EQ(foreign.status, 1) << foreign.out;
    EXPECT_NE(foreign.out.find("rejected: "), std::string::npos) << foreign.out;

    StopBoard(SIGTERM);
    const ProgramRun unsent = RunProgram(game + " --submit " + ENDED_BY_SIGNAL.string() + board);
    EXPECT_EQ(unsent.status, 2) << unsent.out;
    EXPECT_NE(unsent.out.find("tarvex: http://127.0.0.1:"), std::string::npos) << unsent.out;
}

// What headless Chromium makes of the page: its DOM after loading, and a
// screenshot beside it for a person to look at.
std::string PageInBrowser(const std::string& url, const fs::path& screenshot) {
    // The profile lies beside the screenshot, apart from the user's own. Chromium refuses to run
    // as root without --no-sandbox.
    const std::string flags =
        "--headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --user-data-dir=" +
        (screenshot.parent_path() / "chromium-profile").string();
    const std::string shot = "chromium " + flags +
                             " --window-size=1000,700 --screenshot=" + screenshot.string() + " '" + url +
                             "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(shot.c_str()), 0) << shot;
    // The page is loaded a second time for its DOM. If the pipe cannot be opened the result is
    // empty, and the caller's check for the closing html tag reports it.
    const std::string dump = "chromium " + flags + " --dump-dom '" + url + "' 2>/dev/null";
    std::string dom;
    FILE* pipe = popen(dump.c_str(), "r");
    if (pipe == nullptr) {
        return dom;
    }
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        dom.append(buffer, got);
    }
    pclose(pipe);
    return dom;
}

TEST_F(BoardWithGame, ABrowserShowsTheTableAndANameAsText) {
    const PlayerKey key;
    // If the page put this name in as markup, the image would fail to load and its handler would
    // set the title to "ran". The unchanged title therefore shows that no script ran.
    const std::string name = "<img src=x onerror=\"document.title='ran'\">";
    const fs::path sneaky = Copy("sneaky.tvxreplay");
    RewriteReplay(
        STANDING_FRAG, sneaky, [&name](replay::ReplayHeader& header) { header.playerName = name; },
        [](replay::Event&, uint32_t) {});
    // A renamed copy can be verified here because this board has not seen the round before.
    ASSERT_EQ(AwaitVerdict(Submit(sneaky, key)).at("status"), "verified");
    const fs::path screenshot = fs::path(TARVEX_SCREENSHOT_DIR) / "board_page.png";
    fs::create_directories(screenshot.parent_path());
    const std::string dom = PageInBrowser("http://127.0.0.1:" + std::to_string(port) + "/", screenshot);
    ASSERT_NE(dom.find("</html>"), std::string::npos) << "Chromium gave no page: is it installed?";
    EXPECT_NE(dom.find("<title>Tarvex scores</title>"), std::string::npos) << "the name's handler ran";
    // Serialising a DOM escapes angle brackets in text but leaves quotes as they are, so the
    // expected text has both forms.
    EXPECT_NE(dom.find("&lt;img src=x onerror=\"document.title='ran'\"&gt;"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<img"), std::string::npos) << "the name became an element";
    EXPECT_NE(dom.find(">135<"), std::string::npos) << "the replayed score";
    // Number 1 is the first submission to this test's own new data folder; submitting another
    // round earlier would change the link.
    EXPECT_NE(dom.find("href=\"/replays/1.tvxreplay\""), std::string::npos);
    EXPECT_TRUE(fs::exists(screenshot));
}

// Waits up to 60 s for `done`; false when it never came.
bool AwaitTrue(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tried before the clock is read, so it runs at least once and still counts
    // if it comes true at the last try. It may be called many times and must bear that.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Gives an empty string while there is no last round. The waits below end on any line other than
// the sending one, an empty one included, so the line must be set by the time SendRound returns.
std::string LineOf(const online::WorldClient& client) {
    const auto standing = client.LastRound();
    return standing ? online::WorldLine(*standing) : std::string();
}

// The game's side while it runs: with the board away a round waits in the
// Outbox and its line says so; at the next start it goes by itself. A token
// comes when asked for, and a round sent shows its world rank.
TEST_F(BoardWithGame, TheGameKeepsRoundsWhileTheBoardIsAwayAndShowsTheirRank) {
    TemporaryDirectory saves;
    const std::string folder = saves.Path().string();
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    // Opens a new Outbox on the folder at each call, so the count does not rest on what a client
    // holds in memory.
    const auto waiting = [&] { return online::Outbox(folder).Waiting().size(); };
    StopBoard(SIGTERM);
    {
        // The block destroys this client before the board returns, so the second client can learn
        // of the round only from the saves folder.
        online::WorldClient client(url, folder);
        client.SendRound(STANDING_FRAG.string());
        EXPECT_TRUE(AwaitTrue([&] { return LineOf(client) != "World: sending…"; }));
        EXPECT_EQ(LineOf(client), "World: not sent: no answer, it waits");
        EXPECT_EQ(waiting(), 1u);
    }
    StartBoard();
    online::WorldClient client(url, folder);
    EXPECT_TRUE(AwaitTrue([&] { return waiting() == 0; })) << "the waiting round was not sent";
    EXPECT_FALSE(client.LastRound()) << "a round sent from the Outbox is not this run's last";

    std::string token;
    // TakeToken gives an empty string until a token has arrived, so each try asks, waits 200 ms
    // and looks; AwaitTrue adds its own 50 ms between tries.
    EXPECT_TRUE(AwaitTrue([&] {
        client.AskForToken();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        token = client.TakeToken();
        return !token.empty();
    }));
    // regex_match has to cover the whole string, so the token is exactly 32 lower-case hexadecimal
    // digits.
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{32}"))) << token;
    EXPECT_EQ(client.TakeToken(), "") << "a token is handed over once";

    client.SendRound(ENDED_BY_SIGNAL.string());
    EXPECT_TRUE(AwaitTrue([&] { return LineOf(client) != "World: sending…"; }));
    // The pattern leaves the place open but fixes the total at 2: the round sent from the Outbox
    // and this one.
    EXPECT_TRUE(std::regex_match(LineOf(client), std::regex("World: [12](st|nd) of 2 \\(all\\)")))
        << LineOf(client);
    const json scores = json::parse(Client().Get("/api/v1/scores?table=all")->body);
    EXPECT_EQ(scores.at("entries").size(), 2u) << scores;
}

}  // namespace
