#include "online/SubmitReplay.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "online/BoardConnection.h"
#include "online/OnlineError.h"
#include "online/PlayerKeys.h"

namespace online {

namespace {

using nlohmann::json;

std::string ReadReplay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw OnlineError(path + ": cannot be opened");
    }
    std::string bytes(MAX_SUBMITTED_BYTES + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > MAX_SUBMITTED_BYTES) {
        throw OnlineError(path + ": larger than the 1 MiB a table takes");
    }
    return bytes;
}

// The answer's JSON object, or an OnlineError saying what came instead.
json AnswerObject(const HttpAnswer& answer) {
    json object = json::parse(answer.body, nullptr, false);
    if (!object.is_object()) {
        throw OnlineError("the table answered " + std::to_string(answer.status) + " without JSON");
    }
    return object;
}

std::string Text(const json& object, const char* key) {
    const auto member = object.find(key);
    return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

std::string Number(const json& object, const char* key) {
    const auto member = object.find(key);
    return member != object.end() && member->is_number_integer() ? std::to_string(member->get<int64_t>())
                                                                 : "?";
}

int64_t Send(const BoardConnection& board, const std::string& bytes, const PlayerKeys& keys) {
    const HttpAnswer answer =
        board.Post("/api/v1/replays", bytes, "application/octet-stream",
                   {{"X-Tarvex-Key", keys.PublicHex()}, {"X-Tarvex-Signature", keys.SignHex(bytes)}});
    const json object = AnswerObject(answer);
    // A file sent before is judged once: its first verdict is this one's.
    if ((answer.status == 202 || answer.status == 409) && object.contains("id") &&
        object["id"].is_number_integer()) {
        return object["id"].get<int64_t>();
    }
    throw OnlineError("the table refused the round (" + std::to_string(answer.status) +
                      "): " + Text(object, "error"));
}

}  // namespace

int SubmitReplayFile(const std::string& path, const SubmitSettings& settings, std::ostream& out,
                     std::ostream& err) {
    try {
        const std::string bytes = ReadReplay(path);
        const PlayerKeys keys = PlayerKeys::LoadOrMake(settings.keyFolder);
        const BoardConnection board(settings.boardUrl);
        const int64_t id = Send(board, bytes, keys);
        out << "sent to " << board.Url() << " as replay " << id << "\n";
        const auto deadline = std::chrono::steady_clock::now() + settings.verdictWait;
        while (true) {
            const json status = AnswerObject(board.Get("/api/v1/replays/" + std::to_string(id)));
            const std::string verdict = Text(status, "status");
            if (verdict == "verified") {
                out << "verified: " << Text(status, "name") << ", score " << Number(status, "score") << ", "
                    << Number(status, "rank") << " of " << Number(status, "entries") << " ("
                    << Text(status, "table") << ")\n";
                return 0;
            }
            if (verdict == "rejected") {
                out << "rejected: " << Text(status, "reason") << "\n";
                return 1;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                out << "still being verified: " << board.Url() << "/api/v1/replays/" << id << "\n";
                return 3;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    } catch (const TarvexError& error) {
        err << "tarvex: " << error.what() << "\n";
        return 2;
    }
}

}  // namespace online
