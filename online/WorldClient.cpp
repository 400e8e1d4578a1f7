/*
 * Moves all talk with the table onto one worker thread. The game's calls leave a flag or a queued
 * delivery behind `lock` and notify `wake`; Work picks one job at a time and lets go of the lock
 * while the request runs. A round passes from SendRound through the outbox and the queue to
 * Deliver, then to AskLastVerdict, and LastRound reads where it stands. Two counters, tokenRequest
 * and roundsSent, expose results that come too late to matter.
 */
#include "online/WorldClient.h"

#include <algorithm>
#include <iostream>

#include "online/BoardRequests.h"
#include "online/PlayerKeys.h"

namespace online {

namespace {

using Clock = std::chrono::steady_clock;

// How often and how long the verdict on the last round is asked for.
constexpr auto VERDICT_ASK_INTERVAL = std::chrono::milliseconds(500);
constexpr auto VERDICT_WAIT = std::chrono::minutes(2);

void Report(const std::string& what) { std::cerr << "tarvex: world table: " << what << "\n"; }

}  // namespace

// The outbox is built from the member, as the parameter of the same name has been moved from by
// then.
WorldClient::WorldClient(std::string boardUrl, std::string saveFolder)
    : board(std::move(boardUrl)), saveFolder(std::move(saveFolder)), outbox(this->saveFolder) {
    for (const std::string& path : outbox.Waiting()) {
        deliveries.push_back({path, 0});
    }
    // Started last, when the queue is filled and the other members exist, so the loop above needs
    // no lock.
    worker = std::thread([this] { Work(); });
}

WorldClient::~WorldClient() {
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Set under the lock, or the worker could test it, miss the notice and sleep on. Rounds
        // still queued are not sent now: their files wait in the outbox for the next start.
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

// Half of 15 whole seconds is 7, so a token held for 7 seconds or longer is asked for anew.
void WorldClient::PrepareToken() {
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Half the freshness: the menu is drawn again after every screen,
        // and one request in that time is plenty.
        if (!heldToken.empty() && Clock::now() - heldSince < TOKEN_FRESH / 2) {
            return;
        }
        tokenWanted = true;
    }
    wake.notify_all();
}

// Asks even when a fresh token is held; that one stays usable until the new one replaces it.
void WorldClient::AskForToken() {
    {
        const std::lock_guard<std::mutex> guard(lock);
        tokenWanted = true;
    }
    wake.notify_all();
}

std::string WorldClient::TakeToken() {
    const std::lock_guard<std::mutex> guard(lock);
    // Makes a fetch already under way out of date: it noted 4, say, finds 5 when it ends, and
    // drops its token. Clearing tokenWanted calls off one that has not begun.
    ++tokenRequest;
    tokenWanted = false;
    // Emptied even when the token proves too old, so none is handed out twice.
    std::string token = std::exchange(heldToken, std::string());
    return Clock::now() - heldSince <= TOKEN_FRESH ? token : std::string();
}

void WorldClient::SendRound(const std::string& replayPath) {
    uint64_t round = 0;
    {
        // The new round takes its number and clears the old standing before the slow part, so a
        // result of the round before can no longer pass for this one's.
        const std::lock_guard<std::mutex> guard(lock);
        round = ++roundsSent;
        lastRound = WorldStanding{};
        awaitedVerdict.reset();
    }
    try {
        // Copies the file on the caller's thread without the lock, which leaves the worker and
        // LastRound free meanwhile.
        const std::string kept = outbox.Keep(replayPath);
        const std::lock_guard<std::mutex> guard(lock);
        // Before the rounds that waited from an earlier run: a table that
        // limits the pace would otherwise take this one, and its ranking
        // token, only after the whole backlog.
        const auto firstWaiting = std::find_if(deliveries.begin(), deliveries.end(),
                                               [](const Delivery& waiting) { return waiting.round == 0; });
        // With rounds 2, 0, 0 queued, round 3 goes in as 2, 3, 0, 0: this run's rounds keep their
        // order.
        deliveries.insert(firstWaiting, {kept, round});
    } catch (const TarvexError& error) {
        Report(error.what());
        // Settle takes the lock itself, and the mutex cannot be taken twice; the guard above is
        // gone once the try block is left.
        Settle(round, {WorldStanding::Stage::NotSent, 0, 0, "", "not kept for sending"});
    }
    wake.notify_all();
}

std::optional<WorldStanding> WorldClient::LastRound() const {
    const std::lock_guard<std::mutex> guard(lock);
    return lastRound;
}

void WorldClient::Settle(uint64_t round, const WorldStanding& standing) {
    const std::lock_guard<std::mutex> guard(lock);
    // A result for round 2 is dropped once round 3 was sent, and rounds from an earlier run,
    // numbered 0, are not shown at all.
    if (round != 0 && round == roundsSent) {
        lastRound = standing;
    }
}

void WorldClient::Work() {
    std::unique_lock<std::mutex> guard(lock);
    while (true) {
        const auto mayDeliver = [this] { return !deliveries.empty() && Clock::now() >= sendingResumes; };
        const auto ready = [this, &mayDeliver] {
            return stopping || tokenWanted || mayDeliver() ||
                   (awaitedVerdict && Clock::now() >= nextVerdictAsk);
        };
        // The next moment something falls due by itself, if any does.
        std::optional<Clock::time_point> due;
        if (awaitedVerdict) {
            due = nextVerdictAsk;
        }
        if (!deliveries.empty()) {
            // A verdict due in half a second and deliveries held for 30 give a wait of half a
            // second. A notice can end it sooner.
            due = due ? std::min(*due, sendingResumes) : sendingResumes;
        }
        if (due) {
            wake.wait_until(guard, *due, ready);
        } else {
            wake.wait(guard, ready);
        }
        // Comes before the other jobs, so a long queue does not hold up the end of the program.
        if (stopping) {
            return;
        }
        // A token is worth something only before its round begins: it goes first.
        if (tokenWanted) {
            // Cleared before the request, so that a wish made while it runs is kept and gets a
            // fetch of its own.
            tokenWanted = false;
            const uint64_t askedFor = tokenRequest;
            guard.unlock();
            FetchToken(askedFor);
        } else if (mayDeliver()) {
            // A copy, because SendRound may change the queue as soon as the lock is released.
            const Delivery delivery = deliveries.front();
            deliveries.pop_front();
            guard.unlock();
            Deliver(delivery);
        } else if (awaitedVerdict && Clock::now() >= nextVerdictAsk) {
            // Reached only when no delivery may go, so queued rounds are sent before the verdict
            // is asked for.
            const int64_t id = *awaitedVerdict;
            guard.unlock();
            AskLastVerdict(id);
        }
        // Each branch above has released the lock for its request. A new branch must do so too:
        // locking a guard that already holds its mutex throws.
        guard.lock();
    }
}

void WorldClient::FetchToken(uint64_t askedFor) {
    try {
        std::string token = AskRoundToken(board);
        const std::lock_guard<std::mutex> guard(lock);
        // TakeToken alone moves this counter, so a difference means that the round has begun
        // without this token.
        if (askedFor == tokenRequest) {
            heldToken = std::move(token);
            heldSince = Clock::now();
        }
    } catch (const TarvexError& error) {
        Report(std::string("no token, the round is unranked: ") + error.what());
    }
}

const PlayerKeys& WorldClient::Keys() {
    // Needs no lock, since only Deliver, on the worker, comes here. When loading throws, the
    // pointer stays empty and the next delivery tries again.
    if (!keys) {
        keys = std::make_unique<PlayerKeys>(PlayerKeys::LoadOrMake(saveFolder));
    }
    return *keys;
}

void WorldClient::Deliver(const Delivery& delivery) {
    try {
        const int64_t id = SendReplay(board, ReadReplayToSend(delivery.path), Keys());
        // Only after the table gave an id. If the program ends just before this, the file is sent
        // again and the table answers with the same id.
        outbox.Remove(delivery.path);
        const std::lock_guard<std::mutex> guard(lock);
        // Only the newest round is followed; its first question is due at once, and the two
        // minutes count from here.
        if (delivery.round != 0 && delivery.round == roundsSent) {
            awaitedVerdict = id;
            nextVerdictAsk = Clock::now();
            verdictDeadline = nextVerdictAsk + VERDICT_WAIT;
        }
    } catch (const BoardRefusal& refusal) {
        if (refusal.TooSoon()) {
            // The round stays "sending": it goes again, first, once the
            // table takes requests from this address again.
            const std::lock_guard<std::mutex> guard(lock);
            // Back at the front with its round number, while sendingResumes holds up the whole
            // queue. For an answer of 45 seconds, no delivery starts before they are over.
            deliveries.push_front(delivery);
            sendingResumes = Clock::now() + refusal.RetryWait();
            return;
        }
        Report(refusal.what());
        // After any other refusal the file stays but is not queued again in this run; the next
        // start finds it in the outbox.
        if (refusal.Final()) {
            outbox.Remove(delivery.path);
        }
        Settle(delivery.round, {WorldStanding::Stage::NotSent, 0, 0, "",
                                "refused (" + std::to_string(refusal.Status()) + ")"});
    } catch (const TarvexError& error) {
        // Not queued again either, so a table out of reach costs each round one attempt a run.
        Report(std::string(error.what()) + "; the round waits in the outbox");
        Settle(delivery.round, {WorldStanding::Stage::NotSent, 0, 0, "", "no answer, it waits"});
    }
}

void WorldClient::AskLastVerdict(int64_t id) {
    std::optional<WorldStanding> settled;
    try {
        const ReplayVerdict verdict = AskVerdict(board, id);
        if (verdict.status == ReplayVerdict::Status::Verified) {
            settled = WorldStanding{WorldStanding::Stage::OnTable, verdict.rank, verdict.entries,
                                    verdict.table, ""};
        } else if (verdict.status == ReplayVerdict::Status::Rejected) {
            Report("the round was rejected: " + verdict.reason);
            settled = WorldStanding{WorldStanding::Stage::Rejected, 0, 0, "", verdict.reason};
        }
    } catch (const TarvexError& error) {
        // A failed question settles nothing and is repeated like a pending one, until the
        // deadline.
        Report(error.what());
    }
    const std::lock_guard<std::mutex> guard(lock);
    // SendRound empties awaitedVerdict, and an empty one differs from every id, so an answer for
    // the earlier round stops here.
    if (awaitedVerdict != id) {
        return;  // a newer round is on its way
    }
    const auto now = Clock::now();
    // A verdict that arrives after the deadline still counts, as only an unsettled round gives up.
    if (!settled && now >= verdictDeadline) {
        settled = WorldStanding{WorldStanding::Stage::NoVerdictYet, 0, 0, "", ""};
    }
    if (settled) {
        lastRound = settled;
        awaitedVerdict.reset();
    } else {
        // Counted from the end of this question, so a slow table still gets its pause.
        nextVerdictAsk = now + VERDICT_ASK_INTERVAL;
    }
}

}  // namespace online
