#pragma once
// What the board's tests share: a player's key pair that signs, a stand-in
// for the game whose verdict each test scripts, and a running board on a
// free port of the loopback, on either database.
#include <httplib.h>
#include <sys/types.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestPostgres.h"
#include "board/BoardApi.h"
#include "board/GameVerifier.h"
#include "board/JobRunner.h"
#include "support/StartProgram.h"
#include "support/TestFiles.h"

namespace boardtest {

class PlayerKey {
public:
    PlayerKey();
    std::string PublicHex() const;
    std::string SignHex(const std::string& message) const;
    const std::string& Public() const { return PublicKey; }

private:
    std::string PublicKey;
    std::string SecretKey;
};

// A "replay" that the stand-in game answers with `exitStatus` and `json`.
std::string ScriptedReplay(int exitStatus, const std::string& json);
// The JSON of a round that verifies; `extra` fields replace or join it.
std::string VerifiedJson(const std::string& name, int score, const std::string& inputsDigest,
                         const std::string& extra = "");

// A folder holding a `tarvex` that tells version 1.0.0 and answers
// --verify FILE --json from the file: the first line its exit status, the
// rest its standard output. With a `runs` file, each verify first appends
// a line to it (the process id of the board that ran it, the time in
// seconds since 1970 and the scripted JSON, each after a space) and then
// sleeps `sleepSeconds`.
void WriteStandInGame(const std::filesystem::path& directory, const std::filesystem::path& runs = {},
                      double sleepSeconds = 0);

// A client of the board on the loopback port, patient enough for a busy
// machine.
httplib::Client BoardClient(int port);
// Sends `bytes` as a replay signed with `key`.
httplib::Result SubmitSigned(int port, const std::string& bytes, const PlayerKey& key);
// Waits (up to two minutes) until the replay is no longer pending; its
// status. Throws when it stays pending.
nlohmann::json AwaitVerdict(int port, int64_t id);

class RunningBoard {
public:
    explicit RunningBoard(Backend backend, const board::ApiLimits& limits = {});
    ~RunningBoard();

    httplib::Client Client() const { return BoardClient(Port); }
    httplib::Result Submit(const std::string& bytes, const PlayerKey& key) const {
        return SubmitSigned(Port, bytes, key);
    }
    nlohmann::json AwaitVerdict(int64_t id) const { return boardtest::AwaitVerdict(Port, id); }
    board::BoardStore& Store() { return *StorePointer; }

private:
    TemporaryDirectory Folder;
    std::unique_ptr<board::BoardStore> StorePointer;
    board::BoardMetrics Metrics;
    std::unique_ptr<board::GameVerifier> Verifier;
    std::unique_ptr<board::JobRunner> Jobs;
    std::unique_ptr<board::BoardApi> Api;
    std::thread Serving;
    int Port = 0;
};

}  // namespace boardtest
