#include "BoardFixture.h"

#include <sodium.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "board/Signatures.h"

namespace boardtest {

PlayerKey::PlayerKey()
    : PublicKey(crypto_sign_PUBLICKEYBYTES, '\0'), SecretKey(crypto_sign_SECRETKEYBYTES, '\0') {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure and a test may create several keys.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium cannot start");
    }
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(PublicKey.data()),
                        reinterpret_cast<unsigned char*>(SecretKey.data()));
}

std::string PlayerKey::PublicHex() const { return board::ToHex(PublicKey); }

std::string PlayerKey::SignHex(const std::string& message) const {
    std::string signature(crypto_sign_BYTES, '\0');
    // The length pointer may be null because a detached signature has the fixed size the buffer
    // was given.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         reinterpret_cast<const unsigned char*>(SecretKey.data()));
    return board::ToHex(signature);
}

std::string ScriptedReplay(int exitStatus, const std::string& json) {
    return std::to_string(exitStatus) + "\n" + json + "\n";
}

std::string VerifiedJson(const std::string& name, int score, const std::string& inputsDigest,
                         const std::string& extra) {
    nlohmann::json answer = {
        {"exitStatus", 0},        {"name", name},           {"recordedScore", score},
        {"replayedScore", score}, {"gameVersion", "1.0.0"}, {"startState", "fresh"},
        {"roundSeconds", 90.0},   {"reason", nullptr},      {"inputsDigest", inputsDigest}};
    if (!extra.empty()) {
        // Top-level fields in `extra` win: {"replayedScore": 5} leaves recordedScore at `score`,
        // so the two differ. Text that is not valid JSON throws here.
        answer.update(nlohmann::json::parse(extra));
    }
    return answer.dump();
}

void WriteStandInGame(const std::filesystem::path& directory, const std::filesystem::path& runs,
                      double sleepSeconds) {
    std::filesystem::create_directories(directory);
    const auto program = directory / "tarvex";
    std::ofstream script(program);
    script << "#!/bin/sh\n"
              "if [ \"$1\" = --version ]; then echo 'tarvex 1.0.0'; exit 0; fi\n";
    if (!runs.empty()) {
        script
            << "echo \"$PPID $(/usr/bin/date +%s.%N) $(/usr/bin/head -n 2 \"$2\" | /usr/bin/tail -n 1)\" >> '"
            << runs.string() << "'\n"
            << "/usr/bin/sleep " << sleepSeconds << "\n";
    }
    script << "/usr/bin/tail -n +2 \"$2\"\n"
              "exit $(/usr/bin/head -n 1 \"$2\")\n";
    // Closed before anything runs it: closing flushes the text, and Linux refuses to execute a
    // file still open for writing.
    script.close();
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

RunningBoard::RunningBoard(Backend backend, const board::ApiLimits& limits) {
    WriteStandInGame(Folder.Path() / "game");
    StorePointer = OpenStore(FreshLocation(backend, Folder.Path()));
    board::ChildLimits childLimits;
    childLimits.wallSeconds = 20;
    Verifier = std::make_unique<board::GameVerifier>((Folder.Path() / "game").string(),
                                                     (Folder.Path() / "work").string(), childLimits);
    Jobs = std::make_unique<board::JobRunner>(*StorePointer, *Verifier, std::cerr, Metrics);
    Api = std::make_unique<board::BoardApi>(*StorePointer, *Jobs, limits, Metrics);
    // Port 0 lets the system pick a free port, so boards in parallel tests do not collide. Binding
    // comes before the serving thread starts, so `Port` is known by the time the constructor
    // returns.
    Port = Api->Bind("127.0.0.1", 0);
    if (Port <= 0) {
        // Thrown before the thread exists: the destructor does not run for a half-built object,
        // and destroying a joinable std::thread would end the program.
        throw std::runtime_error("the test board cannot bind the loopback");
    }
    Jobs->Start();
    Serving = std::thread([this] { Api->Serve(); });
}

RunningBoard::~RunningBoard() {
    // Stop comes before the join, which waits for Serve to return. The job runner stops last, once
    // no request is being served that could still use it.
    Api->Stop();
    Serving.join();
    Jobs->Stop();
}

httplib::Client BoardClient(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30, 0);
    return client;
}

httplib::Result SubmitSigned(int port, const std::string& bytes, const PlayerKey& key) {
    // The signature covers exactly the bytes sent as the body; key and signature travel as hex in
    // headers.
    const httplib::Headers headers = {{board::KEY_HEADER, key.PublicHex()},
                                      {board::SIGNATURE_HEADER, key.SignHex(bytes)}};
    return BoardClient(port).Post("/api/v1/replays", headers, bytes, "application/octet-stream");
}

nlohmann::json AwaitVerdict(int port, int64_t id) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto answer = BoardClient(port).Get("/api/v1/replays/" + std::to_string(id));
        // A failed connection or another status is not an error here; the loop tries again until
        // the deadline.
        if (answer && answer->status == 200) {
            const auto status = nlohmann::json::parse(answer->body);
            if (status.at("status") != "pending") {
                return status;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("replay " + std::to_string(id) + " still pending after two minutes");
}

}  // namespace boardtest
