/*
 * Carries one replay from file to verdict on the calling thread, and turns the outcome into
 * printed text and an exit status. Sending happens once; only the question for the verdict
 * repeats. A TarvexError from any step ends in the one catch below as status 2.
 */
#include "online/SubmitReplay.h"

#include <thread>

#include "online/BoardRequests.h"

namespace online {

int SubmitReplayFile(const std::string& path, const SubmitSettings& settings, std::ostream& out,
                     std::ostream& err) {
    try {
        // The file comes first, so that a wrong path fails before a key is made.
        const std::string bytes = ReadReplayToSend(path);
        const PlayerKeys keys = PlayerKeys::LoadOrMake(settings.keyFolder);
        const BoardConnection board(settings.boardUrl);
        const int64_t id = SendReplay(board, bytes, keys);
        out << "sent to " << board.Url() << " as replay " << id << "\n";
        // The wait begins after the upload, on a clock that changes to the system time do not
        // move.
        const auto deadline = std::chrono::steady_clock::now() + settings.verdictWait;
        while (true) {
            const ReplayVerdict verdict = AskVerdict(board, id);
            if (verdict.status == ReplayVerdict::Status::Verified) {
                out << "verified: " << verdict.name << ", score " << verdict.score << ", " << verdict.rank
                    << " of " << verdict.entries << " (" << verdict.table << ")\n";
                return 0;
            }
            if (verdict.status == ReplayVerdict::Status::Rejected) {
                out << "rejected: " << verdict.reason << "\n";
                return 1;
            }
            // Tested after the question, so even a wait of 0 asks once.
            if (std::chrono::steady_clock::now() >= deadline) {
                out << "still being verified: " << board.Url() << "/api/v1/replays/" << id << "\n";
                return 3;
            }
            // With the default 120 seconds this makes at most about 480 questions.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    } catch (const TarvexError& error) {
        err << "tarvex: " << error.what() << "\n";
        return 2;
    }
}

}  // namespace online
