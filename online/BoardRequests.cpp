#include "online/BoardRequests.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "files/PrintableText.h"

namespace online {

namespace {

using nlohmann::json;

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

// A text for the player's eyes: no control character of the table's
// reaches a terminal, and no text runs on for pages.
std::string ShownText(const json& object, const char* key) {
    return FitCharacters(PrintableText(Text(object, key)), MAX_SHOWN_CHARACTERS);
}

int64_t Number(const json& object, const char* key) {
    const auto member = object.find(key);
    return member != object.end() && member->is_number_integer() ? member->get<int64_t>() : 0;
}

}  // namespace

BoardRefusal::BoardRefusal(long status, const std::string& reason)
    : OnlineError("the table refused the round (" + std::to_string(status) + "): " + reason),
      status(status) {}

bool BoardRefusal::Final() const { return status == 400 || status == 401 || status == 413 || status == 415; }

std::string ReadReplayToSend(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw OnlineError(path + ": cannot be opened");
    }
    std::string bytes(MAX_SUBMITTED_BYTES + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > MAX_SUBMITTED_BYTES) {
        throw OnlineError(path + ": larger than the " + std::to_string(MAX_SUBMITTED_BYTES >> 20) +
                          " MiB a table takes");
    }
    return bytes;
}

std::string AskRoundToken(const BoardConnection& board) {
    const HttpAnswer answer = board.Post("/api/v1/rounds", "", "application/json", {});
    const std::string token = Text(AnswerObject(answer), "token");
    if (answer.status != 200 || token.empty()) {
        throw OnlineError("the table gave no token (" + std::to_string(answer.status) + ")");
    }
    return token;
}

int64_t SendReplay(const BoardConnection& board, const std::string& bytes, const PlayerKeys& keys) {
    const HttpAnswer answer =
        board.Post("/api/v1/replays", bytes, "application/octet-stream",
                   {{"X-Tarvex-Key", keys.PublicHex()}, {"X-Tarvex-Signature", keys.SignHex(bytes)}});
    const json object = AnswerObject(answer);
    // A file sent before is judged once: its first verdict is this one's.
    if ((answer.status == 202 || answer.status == 409) && object.contains("id") &&
        object["id"].is_number_integer()) {
        return object["id"].get<int64_t>();
    }
    throw BoardRefusal(answer.status, ShownText(object, "error"));
}

ReplayVerdict AskVerdict(const BoardConnection& board, int64_t id) {
    const json object = AnswerObject(board.Get("/api/v1/replays/" + std::to_string(id)));
    ReplayVerdict verdict;
    const std::string status = Text(object, "status");
    verdict.status = status == "verified"   ? ReplayVerdict::Status::Verified
                     : status == "rejected" ? ReplayVerdict::Status::Rejected
                                            : ReplayVerdict::Status::Pending;
    verdict.name = ShownText(object, "name");
    verdict.reason = ShownText(object, "reason");
    verdict.table = ShownText(object, "table");
    verdict.score = Number(object, "score");
    verdict.rank = Number(object, "rank");
    verdict.entries = Number(object, "entries");
    return verdict;
}

}  // namespace online
