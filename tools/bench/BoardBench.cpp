// The world table's figures for README: how many replays a second the game
// verifies for the board, how long a submission waits for its verdict, and
// how fast GET / and GET /api/v1/scores answer 50 clients at once with
// 100,000 names on the table, on SQLite or on PostgreSQL. Run from the
// build folder:
//   tools/bench/tarvex_bench_board GAME_DIR REPLAY [PG_CONNECTION]
// GAME_DIR holds a `tarvex` whose content verifies REPLAY; PG_CONNECTION is
// a libpq keyword=value string of a server where the user may create
// databases (tools/bench/run_board_bench.sh starts one); without it the
// table is in SQLite.
#include <httplib.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "board/BoardApi.h"
#include "board/GameVerifier.h"
#include "board/JobRunner.h"
#include "board/PostgresConnection.h"
#include "board/Signatures.h"
#include "board/SqlStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int TABLE_NAMES = 100000;
constexpr int CLIENTS = 50;
constexpr auto LOAD_TIME = std::chrono::seconds(10);

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Takes each entry through submission, claim and verdict before adding the next, so the claim
// finds the job just added. The index goes into the digests, key and name to keep the entries
// distinct.
void FillTable(board::BoardStore& store) {
    for (int i = 0; i < TABLE_NAMES; ++i) {
        const std::string bytes = "entry " + std::to_string(i);
        store.AddSubmission({bytes, "bench " + bytes, "key" + std::to_string(i), "bench", i});
        const auto job = store.ClaimJob(i, 300);
        board::Verdict verdict;
        verdict.status = board::ReplayStatus::Verified;
        verdict.name = "Player" + std::to_string(i);
        // 7919 and 2000 share no factor, so the scores jump about and still cover 0 to 1999
        // evenly, 50 names to each score. Entry 1 gets 1919 and entry 2 gets 1838.
        verdict.score = (i * 7919) % 2000;
        verdict.inputsDigest = "bench" + std::to_string(i);
        store.RecordVerdict(*job, verdict, 30);
    }
}

void Percentiles(const char* what, std::vector<double>& milliseconds, double seconds) {
    // Sorts the caller's vector in place, because the percentiles are read by position.
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double share) {
        // The position is cut to a whole index: with 200 values, the share 0.99 gives 197.01 and
        // reads element 197.
        return milliseconds[static_cast<size_t>(share * (milliseconds.size() - 1))];
    };
    std::cout << what << ": " << milliseconds.size() << " requests in " << seconds << " s ("
              << milliseconds.size() / seconds << "/s), median " << at(0.5) << " ms, 99th percentile "
              << at(0.99) << " ms\n";
}

void LoadTest(int port, const std::string& path) {
    // Each thread appends to its own list, so the timings need no lock. The outer vector has its
    // full size before the first thread starts and must not be resized while they run.
    std::vector<std::vector<double>> perClient(CLIENTS);
    std::atomic<int> failures = 0;
    const auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < CLIENTS; ++c) {
        // The client number is captured by value because the loop goes on changing it; the other
        // captures outlive the threads, which are joined below.
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            // A client sends its next request only after the previous answer. The time is checked
            // before sending, so a last request may run past the ten seconds.
            while (Clock::now() - start < LOAD_TIME) {
                const auto sent = Clock::now();
                const auto answer = client.Get(path);
                // An empty answer means that no response arrived at all. Failed requests are
                // counted but leave no timing, so they don't distort the percentiles.
                if (!answer || answer->status != 200) {
                    ++failures;
                    continue;
                }
                perClient[c].push_back(Seconds(Clock::now() - sent) * 1000.0);
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    std::vector<double> all;
    for (const auto& times : perClient) {
        all.insert(all.end(), times.begin(), times.end());
    }
    // Uses the time actually elapsed, including the requests that overran, so the rate is not
    // overstated.
    Percentiles(("GET " + path).c_str(), all, Seconds(Clock::now() - start));
    if (failures > 0) {
        std::cout << "  " << failures << " requests failed\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // sodium_init must succeed before the signing calls below; it returns 1 when the library is
    // already initialized, so only a negative value is a failure.
    if (argc < 3 || argc > 4 || sodium_init() < 0) {
        std::cerr << "usage: tarvex_bench_board GAME_DIR REPLAY [PG_CONNECTION]\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::string replay{std::istreambuf_iterator<char>(in), {}};
    const fs::path folder = fs::temp_directory_path() / ("tarvex-board-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);

    // The process id keeps runs at the same time apart, here and in the folder name above.
    const std::string database = "tarvex_board_bench_" + std::to_string(getpid());
    if (argc == 4) {
        // The database has to exist before the store connects to it by name.
        board::PostgresConnection(argv[3]).Script("CREATE DATABASE " + database);
    }
    const auto opened = argc == 4 ? board::OpenPostgresStore(std::string(argv[3]) + " dbname=" + database)
                                  : board::OpenSqliteStore((folder / "board.sqlite").string());
    std::cout << "on " << (argc == 4 ? "PostgreSQL" : "SQLite") << "\n";
    board::BoardStore& store = *opened;
    board::GameVerifier verifier(argv[1], (folder / "work").string(), {});
    constexpr int VERIFICATIONS = 20;
    const auto judging = Clock::now();
    for (int i = 0; i < VERIFICATIONS; ++i) {
        // Calls the verifier directly, so this rate contains no queue, store or HTTP time. One
        // replay that fails ends the run, since its time would say nothing about verification.
        if (verifier.Judge(i, replay).status != board::ReplayStatus::Verified) {
            std::cerr << "the replay does not verify with " << argv[1] << "\n";
            return 1;
        }
    }
    const double judged = Seconds(Clock::now() - judging);
    std::cout << "verification: " << VERIFICATIONS / judged << " replays/s on one verifier ("
              << judged / VERIFICATIONS << " s each, " << replay.size() << " bytes)\n";

    const auto filling = Clock::now();
    // Must finish before the job runner starts, because FillTable claims its own jobs and a
    // running JobRunner could take them first.
    FillTable(store);
    std::cout << TABLE_NAMES << " names put on the table, one verdict at a time, in "
              << Seconds(Clock::now() - filling) << " s\n";
    board::BoardMetrics metrics;
    board::JobRunner jobs(store, verifier, std::cerr, metrics);
    board::BoardApi api(store, jobs, {}, metrics);
    // Port 0 lets the system choose a free port, and the returned number is what the clients
    // connect to.
    const int port = api.Bind("127.0.0.1", 0);
    jobs.Start();
    // Serve occupies its thread until Stop is called, so it cannot run on the main thread, which
    // sends the requests.
    std::thread serving([&] { api.Serve(); });

    // Submission to verdict, as a player's game sees it.
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    unsigned char signature[crypto_sign_BYTES];
    // The signature covers the exact replay bytes sent as the body below. Its length is fixed, so
    // no length is asked for.
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(replay.data()),
                         replay.size(), secretKey);
    httplib::Client client("127.0.0.1", port);
    // The clock starts before the upload, so the figure covers sending, waiting, verification and
    // the polling itself.
    const auto submitted = Clock::now();
    const auto answer = client.Post(
        "/api/v1/replays",
        {{board::KEY_HEADER, board::ToHex({reinterpret_cast<char*>(publicKey), sizeof publicKey})},
         {board::SIGNATURE_HEADER, board::ToHex({reinterpret_cast<char*>(signature), sizeof signature})}},
        replay, "application/octet-stream");
    const std::string status =
        answer ? nlohmann::json::parse(answer->body).at("status_url").get<std::string>() : std::string();
    // Polls until the status no longer says pending. The pause of 5 ms limits how finely the
    // verdict's arrival can be timed.
    while (answer && client.Get(status)->body.find("\"pending\"") != std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::cout << "submission to verdict: " << Seconds(Clock::now() - submitted) * 1000.0 << " ms\n";

    std::cout << "with " << TABLE_NAMES << " names on the table and " << CLIENTS << " clients at once:\n";
    LoadTest(port, "/");
    LoadTest(port, "/api/v1/scores?limit=20");
    // Stopping the server first lets Serve return so that the join can finish, and the runner
    // stops only when no more requests can reach it.
    api.Stop();
    serving.join();
    jobs.Stop();
    fs::remove_all(folder);
    return 0;
}
