/*
 * Builds rejected verdicts, with score and token left at their defaults, and gives the words for
 * statuses and tables that the API's JSON shows.
 */
#include "board/BoardStore.h"

namespace board {

Verdict RejectedVerdict(std::string reason, std::string name) {
    Verdict verdict;
    verdict.status = ReplayStatus::Rejected;
    verdict.reason = std::move(reason);
    verdict.name = std::move(name);
    return verdict;
}

const char* ReplayStatusName(ReplayStatus status) {
    switch (status) {
        case ReplayStatus::Pending: return "pending";
        case ReplayStatus::Verified: return "verified";
        case ReplayStatus::Rejected: break;
    }
    // Outside the switch, so a value beyond the enum also gets a word.
    return "rejected";
}

const char* TableKindName(TableKind table) { return table == TableKind::Ranked ? "ranked" : "all"; }

}  // namespace board
