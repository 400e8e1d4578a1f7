/*
 * Sets up the board's HTTP server and turns requests into store calls and JSON, HTML or file
 * answers. The constructor sets the limits and registers the handlers through Route; after that
 * Bind must succeed before Serve, which holds its thread until Stop. A sent replay passes the rate
 * limit, the header checks and the signature check before it is stored as a pending job and the
 * job runner is woken; the client then asks for the outcome at the status URL. Handlers run on
 * several threads at once and keep no state of their own beyond the store, the job runner and the
 * metrics.
 */
#include "board/BoardApi.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "board/Signatures.h"
#include "board/TablePage.h"

namespace board {

namespace {

using nlohmann::json;

constexpr const char* JSON_TYPE = "application/json";
constexpr int64_t MAX_PAGE_ROWS = 100;
constexpr int64_t MAX_OFFSET = 1000000;
constexpr size_t SERVING_THREADS = 64;

// Names come from players' files, and json's default dump throws on bytes that are not valid
// UTF-8; the replace mode writes U+FFFD in their place, so one odd name cannot fail a whole table.
// The indent of -1 keeps the JSON on one line.
void Answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace) + "\n", JSON_TYPE);
}

void Refuse(httplib::Response& response, int status, const std::string& error) {
    Answer(response, status, {{"error", error}});
}

// Seconds, the unit of issuedAt, receivedAt and ScoreQuery::since; the rate limiter takes NowMs
// instead, and the two must not be mixed.
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A whole number in [low, high] from a query parameter, or `fallback` when
// it is absent; none when it is malformed or out of range.
std::optional<int64_t> NumberParameter(const httplib::Request& request, const char* name, int64_t fallback,
                                       int64_t low, int64_t high) {
    // The fallback is returned without a range check, so callers must pass one that lies inside
    // [low, high].
    if (!request.has_param(name)) {
        return fallback;
    }
    const std::string text = request.get_param_value(name);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end is compared too: "10x"
    // parses as 10 but is refused. An empty value, a leading plus or space and a number too large
    // for 64 bits are refused as well.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// An absent parameter means the full table, an unknown word gives none. What none leads to is the
// caller's choice: the scores route refuses it, the HTML page falls back to the full table.
std::optional<TableKind> TableParameter(const httplib::Request& request) {
    const std::string table = request.has_param("table") ? request.get_param_value("table") : "all";
    if (table == "all") {
        return TableKind::All;
    }
    if (table == "ranked") {
        return TableKind::Ranked;
    }
    return std::nullopt;
}

// The earliest time a period counts from; none for an unknown period.
std::optional<int64_t> PeriodStart(const httplib::Request& request) {
    const std::string period = request.has_param("period") ? request.get_param_value("period") : "all";
    if (period == "all") {
        return 0;
    }
    if (period == "week") {
        // A sliding window of 604800 seconds back from this moment, not a calendar week; the day
        // below slides in the same way.
        return Now() - 7 * 24 * 3600;
    }
    if (period == "day") {
        return Now() - 24 * 3600;
    }
    return std::nullopt;
}

// Must keep the path of the GET route for one replay in Route, since clients follow this URL as it
// stands.
std::string StatusUrl(int64_t id) { return "/api/v1/replays/" + std::to_string(id); }

}  // namespace

BoardApi::BoardApi(BoardStore& store, JobRunner& jobs, const ApiLimits& limits, BoardMetrics& metrics)
    : Store(store),
      Jobs(jobs),
      Metrics(metrics),
      Posts(limits.posts),
      Proxies(limits.trustedProxies),
      Server(std::make_unique<httplib::Server>()) {
    // The library answers 413 by itself once a body passes this size, so the handlers never see a
    // longer one.
    Server->set_payload_max_length(MAX_REPLAY_BYTES);
    // One setting bounds both directions: a client that sends slowly and one that takes its answer
    // slowly. The second argument is the microseconds part.
    Server->set_read_timeout(limits.readTimeoutSeconds, 0);
    Server->set_write_timeout(limits.readTimeoutSeconds, 0);
    // An idle connection keeps its serving thread for this long, so a larger value makes the pool
    // below run out sooner.
    Server->set_keep_alive_timeout(limits.keepAliveSeconds);
    // A thread a connection: enough that clients keeping their connection
    // open do not leave others waiting, few enough to stay small.
    Server->new_task_queue = [] { return new httplib::ThreadPool(SERVING_THREADS); };
    // The handlers capture `this`, so this object has to outlive serving.
    Route();
}

// Defined here and not in the header, because unique_ptr needs the complete httplib::Server to
// delete it and the header only declares that type.
BoardApi::~BoardApi() = default;

int BoardApi::Bind(const std::string& host, int port) {
    // bind_to_any_port returns the port it got, or -1 on failure, while bind_to_port only tells
    // whether it worked; both end up as the port or -1.
    if (port == 0) {
        return Server->bind_to_any_port(host);
    }
    return Server->bind_to_port(host, port) ? port : -1;
}

bool BoardApi::Serve() { return Server->listen_after_bind(); }

void BoardApi::Stop() { Server->stop(); }

std::string BoardApi::ClientAddress(const httplib::Request& request) const {
    // The header may come more than once, so each occurrence is collected in order and handed on
    // unsplit. The address of the direct peer goes along, because whether the header counts
    // depends on who sent it.
    std::vector<std::string> forwardedFor;
    const size_t headers = request.get_header_value_count("X-Forwarded-For");
    for (size_t i = 0; i < headers; ++i) {
        forwardedFor.push_back(request.get_header_value("X-Forwarded-For", i));
    }
    return Proxies.ClientOf(request.remote_addr, forwardedFor);
}

void BoardApi::Route() {
    // Answers that the library makes itself (a body over the cap, a
    // path that names nothing) still come as JSON with a reason.
    Server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // The library also calls this for refusals that a handler made itself. Only an empty body
        // is filled; without the check "no such replay" would be replaced by "nothing here".
        if (response.body.empty()) {
            // The size in the text is typed out, so it has to change together with
            // MAX_REPLAY_BYTES.
            const std::string reason = response.status == 413   ? "the body is larger than 8 MiB"
                                       : response.status == 404 ? "nothing here"
                                                                : "the request was refused";
            Refuse(response, response.status, reason);
        }
    });

    // The library would inflate a compressed body without bound before any
    // handler sees it; a replay is compressed already, so no encoding is
    // taken at all, and the body is never read.
    Server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        const std::string encoding = request.get_header_value("Content-Encoding");
        if (!encoding.empty() && encoding != "identity") {
            Refuse(response, 415, "send the body without Content-Encoding");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    Server->Post("/api/v1/rounds", [this](const httplib::Request& request, httplib::Response& response) {
        // Tokens and replays draw on the same bucket of the address, since both routes pass the
        // same key and policy. The wait comes back in whole seconds, which is what Retry-After
        // takes.
        if (const int64_t wait = Store.TakeRequest(ClientAddress(request), Posts, NowMs()); wait > 0) {
            response.set_header("Retry-After", std::to_string(wait));
            return Refuse(response, 429, "too many requests from this address");
        }
        const IssuedToken token{RandomToken(), Now()};
        // Saved before it is sent: if the store throws, the client gets a 500 and not a token the
        // board does not know.
        Store.SaveToken(token);
        Answer(response, 200, {{"token", token.token}, {"issued_at", token.issuedAt}});
    });

    Server->Post("/api/v1/replays", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string client = ClientAddress(request);
        // Taken before the checks below, so a malformed or badly signed replay uses up a request
        // too.
        if (const int64_t wait = Store.TakeRequest(client, Posts, NowMs()); wait > 0) {
            response.set_header("Retry-After", std::to_string(wait));
            return Refuse(response, 429, "too many requests from this address");
        }
        // Compared as a whole string, so a type followed by parameters is refused.
        if (request.get_header_value("Content-Type") != "application/octet-stream") {
            return Refuse(response, 415, "send the replay file as application/octet-stream");
        }
        if (request.body.empty()) {
            return Refuse(response, 400, "the body holds no replay file");
        }
        // The lengths are in bytes, so the headers carry twice as many hex digits: 64 for the key
        // and 128 for the signature.
        const auto key = FromHex(request.get_header_value(KEY_HEADER), 32);
        const auto signature = FromHex(request.get_header_value(SIGNATURE_HEADER), 64);
        if (!key || !signature) {
            return Refuse(response, 400,
                          std::string("send the player's public key in ") + KEY_HEADER +
                              " (64 hex digits) and the "
                              "signature of the body in " +
                              SIGNATURE_HEADER + " (128 hex digits)");
        }
        // Checked before the store is touched, so a file whose signature fails leaves no record
        // and does not count as sent before.
        if (!SignatureHolds(request.body, *key, *signature)) {
            return Refuse(response, 401, "the signature does not match the body and the key");
        }
        const BoardStore::Added added =
            Store.AddSubmission({request.body, BytesDigest(request.body), *key, client, Now()});
        if (added.alreadyThere) {
            return Answer(response, 409,
                          {{"error", "this replay was sent before"},
                           {"id", added.id},
                           {"status_url", StatusUrl(added.id)}});
        }
        // AddSubmission has committed by the time it returns, so the woken runner can already find
        // the job.
        Jobs.Wake();
        Answer(response, 202, {{"id", added.id}, {"status_url", StatusUrl(added.id)}});
    });

    // At most 18 digits match, so the number stays below 10^18 and stoll cannot overflow a 64-bit
    // integer; a longer number gets the 404 for unknown paths.
    Server->Get(R"(/api/v1/replays/(\d{1,18}))",
                [this](const httplib::Request& request, httplib::Response& response) {
                    const int64_t id = std::stoll(request.matches[1]);
                    const std::optional<ReplayRecord> replay = Store.FindReplay(id);
                    if (!replay) {
                        return Refuse(response, 404, "no such replay");
                    }
                    // Score, rank and table stay null while the replay is pending and after a
                    // rejection, so clients find the same keys in each state. The key "entries" is
                    // added only for a verified replay.
                    json body = {{"id", id},
                                 {"status", ReplayStatusName(replay->status)},
                                 {"reason", replay->reason},
                                 {"name", replay->name},
                                 {"score", nullptr},
                                 {"rank", nullptr},
                                 {"table", nullptr}};
                    if (replay->status == ReplayStatus::Verified) {
                        body["score"] = replay->score;
                        body["table"] = TableKindName(replay->table);
                        body["rank"] = Store.RankOf(id, replay->table);
                        body["entries"] = Store.CountEntries(replay->table, 0);
                    }
                    Answer(response, 200, body);
                });

    Server->Get("/api/v1/scores", [this](const httplib::Request& request, httplib::Response& response) {
        const auto table = TableParameter(request);
        const auto since = PeriodStart(request);
        const auto limit = NumberParameter(request, "limit", 20, 1, MAX_PAGE_ROWS);
        const auto offset = NumberParameter(request, "offset", 0, 0, MAX_OFFSET);
        if (!table || !since || !limit || !offset) {
            return Refuse(
                response, 400,
                "table is ranked or all, period all, week or day, limit 1 to 100, offset 0 to 1000000");
        }
        // An explicit array, so that a page without rows is sent as [] and not as null.
        json entries = json::array();
        for (const ScoreRow& row :
             Store.Scores({*table, *since, static_cast<int32_t>(*limit), static_cast<int32_t>(*offset)})) {
            entries.push_back({{"rank", row.rank},
                               {"id", row.replayId},
                               {"name", row.name},
                               {"score", row.score},
                               {"received_at", row.receivedAt},
                               {"replay_url", "/replays/" + std::to_string(row.replayId) + ".tvxreplay"}});
        }
        // The total covers the whole table for the period, whatever limit and offset are, so a
        // client can work out how many pages there are.
        Answer(response, 200,
               {{"table", TableKindName(*table)},
                {"total", Store.CountEntries(*table, *since)},
                {"entries", entries}});
    });

    Server->Get(R"(/replays/(\d{1,18})\.tvxreplay)", [this](const httplib::Request& request,
                                                            httplib::Response& response) {
        const auto bytes = Store.ReplayBytes(std::stoll(request.matches[1]));
        if (!bytes) {
            return Refuse(response, 404, "no verified replay with that number");
        }
        // The file name is built from the matched digits only, so nothing else from the path can
        // get into the header.
        response.set_header("Content-Disposition",
                            "attachment; filename=\"" + std::string(request.matches[1]) + ".tvxreplay\"");
        response.set_content(*bytes, "application/octet-stream");
    });

    Server->Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        const TableKind table = TableParameter(request).value_or(TableKind::All);
        // The page shows the first 100 places over all time; since 0 leaves no round out.
        TablePageView view{table, Store.Scores({table, 0, static_cast<int32_t>(MAX_PAGE_ROWS), 0}),
                           Store.CountEntries(table, 0)};
        response.set_content(RenderTablePage(view), "text/html; charset=utf-8");
    });

    Server->Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
        const bool healthy = Store.Healthy();
        Answer(response, healthy ? 200 : 503, {{"status", healthy ? "ok" : "the database does not answer"}});
    });

    Server->Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
        // The waiting jobs are counted in the database before Text takes its lock, so a slow query
        // does not hold up the threads that count requests.
        response.set_content(Metrics.Text(Store.CountWaitingJobs()),
                             "text/plain; version=0.0.4; charset=utf-8");
    });

    // Every answer is counted once it is sent, the library's own refusals
    // (a body over the cap, a path that names nothing) included.
    Server->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        Metrics.CountRequest(response.status);
        if (request.method == "POST" && request.path == "/api/v1/replays") {
            // Relies on the replay handler using 202 for a new replay and 409 for a known one.
            // Everything else counts as refused, including 429 and a 500 from a failing store.
            Metrics.CountSubmission(response.status == 202   ? SubmissionOutcome::Queued
                                    : response.status == 409 ? SubmissionOutcome::Duplicate
                                                             : SubmissionOutcome::Refused);
        }
    });

    // A store that fails answers 500 instead of a dropped connection; what
    // failed inside stays inside.
    Server->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            Refuse(response, 500, "the board could not answer; try again later");
        });
}

}  // namespace board
