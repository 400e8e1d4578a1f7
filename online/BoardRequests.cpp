/*
 * Turns the table's HTTP answers into tokens, replay ids and verdicts, and its refusals into
 * exceptions. A replay is read from disk under a size cap, signed and posted, and the id that
 * comes back is what AskVerdict needs. JSON members are read leniently: one that is missing or of
 * another type counts as empty or 0, and the calling function decides whether it can do without.
 */
#include "online/BoardRequests.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "files/PrintableText.h"

namespace online {

namespace {

using nlohmann::json;

// The answer's JSON object, or an OnlineError saying what came instead.
json AnswerObject(const HttpAnswer& answer) {
    // With false as the last argument a parse error gives a discarded value instead of an
    // exception; that is no object either, so broken JSON, an empty body and a bare array all end
    // in the same error.
    json object = json::parse(answer.body, nullptr, false);
    if (!object.is_object()) {
        throw OnlineError("the table answered " + std::to_string(answer.status) + " without JSON");
    }
    return object;
}

// The type is checked first because get would throw json's own exception, which is not an
// OnlineError. A token sent as the number 5 reads as empty.
std::string Text(const json& object, const char* key) {
    const auto member = object.find(key);
    return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

// A text for the player's eyes: no control character of the table's
// reaches a terminal, and no text runs on for pages.
std::string ShownText(const json& object, const char* key) {
    return FitCharacters(PrintableText(Text(object, key)), MAX_SHOWN_CHARACTERS);
}

// Whole numbers only: 1.5 or the text "7" reads as 0.
int64_t Number(const json& object, const char* key) {
    const auto member = object.find(key);
    return member != object.end() && member->is_number_integer() ? member->get<int64_t>() : 0;
}

}  // namespace

std::chrono::seconds RetryWait(const std::string& retryAfter) {
    const size_t first = retryAfter.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return UNREAD_RETRY_WAIT;
    }
    // Blanks at both ends are cut, so " 45 " reads as 45; a sign, a point or a blank inside makes
    // the value unreadable below.
    const std::string digits = retryAfter.substr(first, retryAfter.find_last_not_of(" \t") + 1 - first);
    if (digits.find_first_not_of("0123456789") != std::string::npos) {
        return UNREAD_RETRY_WAIT;
    }
    // Ten digits and more are past the longest wait anyway: no number is
    // read that could overflow.
    const size_t significant = std::min(digits.find_first_not_of('0'), digits.size());
    // Leading zeros do not count: "0000000045" has two significant digits and waits 45 seconds,
    // while "1000000000" has ten and waits 300. Zeros alone have none and are raised to 1 second
    // by the clamp.
    if (digits.size() - significant > 9) {
        return LONGEST_RETRY_WAIT;
    }
    return std::clamp(std::chrono::seconds(std::stol(digits)), SHORTEST_RETRY_WAIT, LONGEST_RETRY_WAIT);
}

BoardRefusal::BoardRefusal(long status, const std::string& reason, std::chrono::seconds retryWait)
    : OnlineError("the table refused the round (" + std::to_string(status) + "): " + reason),
      status(status),
      retryWait(retryWait) {}

// A status outside this list, such as 500, leaves the replay worth sending again, and WorldClient
// then keeps its file.
bool BoardRefusal::Final() const { return status == 400 || status == 401 || status == 413 || status == 415; }

std::string ReadReplayToSend(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw OnlineError(path + ": cannot be opened");
    }
    // One byte above the cap is enough to tell a file that is too large without reading all of it;
    // a file of exactly the cap passes.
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
    // The body is read before the status is judged, so an answer that is no JSON object is
    // reported as that, whatever its status.
    const std::string token = Text(AnswerObject(answer), "token");
    if (answer.status != 200 || token.empty()) {
        throw OnlineError("the table gave no token (" + std::to_string(answer.status) + ")");
    }
    return token;
}

int64_t SendReplay(const BoardConnection& board, const std::string& bytes, const PlayerKeys& keys) {
    // The signature is made over the same bytes that are posted; changing them between the two
    // would break it.
    const HttpAnswer answer =
        board.Post("/api/v1/replays", bytes, "application/octet-stream",
                   {{"X-Tarvex-Key", keys.PublicHex()}, {"X-Tarvex-Signature", keys.SignHex(bytes)}});
    // Before the body: a proxy in front of the table may limit in its own words.
    if (answer.status == 429) {
        throw BoardRefusal(answer.status, "too many requests from this address",
                           RetryWait(answer.retryAfter));
    }
    const json object = AnswerObject(answer);
    // A file sent before is judged once: its first verdict is this one's.
    if ((answer.status == 202 || answer.status == 409) && object.contains("id") &&
        object["id"].is_number_integer()) {
        return object["id"].get<int64_t>();
    }
    // A 202 or 409 without a whole-number id ends here as well: without the id no verdict could be
    // asked for.
    throw BoardRefusal(answer.status, ShownText(object, "error"));
}

ReplayVerdict AskVerdict(const BoardConnection& board, int64_t id) {
    const json object = AnswerObject(board.Get("/api/v1/replays/" + std::to_string(id)));
    ReplayVerdict verdict;
    const std::string status = Text(object, "status");
    // A missing or unknown status counts as Pending, so callers ask again until their own
    // deadline.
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
