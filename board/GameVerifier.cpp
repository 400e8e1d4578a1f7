/*
 * Turns the bytes of a replay into a Verdict by running the game on them. Judge asks for the
 * game's version, writes the bytes to a work file, runs the child on it and hands the outcome to
 * VerdictFromGame, which reads the JSON answer according to the exit status. A matching round must
 * still pass VerifiedRound's checks of version, start state and inputs digest. A work file that
 * cannot be written or a game that does not tell its version throws BoardStoreError, whereas a
 * child that fails on the replay gives a rejected verdict.
 */
#include "board/GameVerifier.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "contract/GameBoardContract.h"

namespace board {

namespace {

namespace member = contract::verdict;

// Written only for the child to read, and removed after.
class ReplayWorkFile {
public:
    ReplayWorkFile(const std::string& directory, int64_t id, std::string_view bytes)
        : Path(directory + "/" + std::to_string(id) + ".tvxreplay") {
        const int descriptor = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        bool written = descriptor >= 0;
        // write may take fewer bytes than asked, so the loop goes on from done; a result of zero
        // or less ends it as a failure. Empty input skips the loop and leaves an empty file.
        for (size_t done = 0; written && done < bytes.size();) {
            const ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
            written = wrote > 0;
            done += written ? static_cast<size_t>(wrote) : 0;
        }
        if (descriptor >= 0) {
            close(descriptor);
        }
        if (!written) {
            // The destructor does not run when the constructor throws, so a partly written file is
            // removed here.
            unlink(Path.c_str());
            throw BoardStoreError("cannot write " + Path);
        }
    }
    ~ReplayWorkFile() { unlink(Path.c_str()); }
    ReplayWorkFile(const ReplayWorkFile&) = delete;
    ReplayWorkFile& operator=(const ReplayWorkFile&) = delete;
    const std::string Path;
};

// A text member, empty when it is absent or null.
std::string TextMember(const nlohmann::json& answer, const char* key) {
    const auto member = answer.find(key);
    return member == answer.end() || member->is_null() ? std::string() : member->get<std::string>();
}

// Gives " at frame 120" for an integer member, and nothing when it is absent, null or not a whole
// number, so that callers can append it as it is.
std::string FrameText(const nlohmann::json& answer) {
    const auto frame = answer.find(member::FIRST_DIFFERING_FRAME);
    return frame != answer.end() && frame->is_number_integer()
               ? " at frame " + std::to_string(frame->get<int64_t>())
               : std::string();
}

// A missing member makes at throw and one of the wrong type makes get throw; VerdictFromGame
// catches both and rejects the round.
Verdict VerifiedRound(const nlohmann::json& answer, const std::string& expectedVersion) {
    const std::string name = answer.at(member::NAME).get<std::string>();
    const std::string version = answer.at(member::GAME_VERSION).get<std::string>();
    if (version != expectedVersion) {
        return RejectedVerdict("recorded with game version " + version +
                                   "; this board takes rounds of version " + expectedVersion,
                               name);
    }
    const std::string start = answer.at(member::START_STATE).get<std::string>();
    if (start != member::START_STATE_FRESH) {
        return RejectedVerdict("the round started from a state this board's game does not give: " + start,
                               name);
    }
    Verdict verdict;
    verdict.status = ReplayStatus::Verified;
    verdict.name = name;
    verdict.score = answer.at(member::REPLAYED_SCORE).get<int32_t>();
    verdict.inputsDigest = TextMember(answer, member::INPUTS_DIGEST);
    verdict.token = TextMember(answer, member::TOKEN);
    // Adding 0.999 before the cut to a whole number rounds up: 61.2 becomes 62.199 and gives 62,
    // while 61.0 becomes 61.999 and stays 61.
    verdict.roundSeconds = static_cast<int32_t>(answer.at(member::ROUND_SECONDS).get<double>() + 0.999);
    // The schema keeps verified rounds unique by this digest, so a round without one is turned
    // down.
    if (verdict.inputsDigest.empty()) {
        return RejectedVerdict("the verifier gave no digest of the round's inputs", name);
    }
    return verdict;
}

}  // namespace

GameVerifier::GameVerifier(std::string gameDirectory, std::string workDirectory, ChildLimits limits)
    : GameDirectory(std::move(gameDirectory)), WorkDirectory(std::move(workDirectory)), Limits(limits) {
    std::filesystem::create_directories(WorkDirectory);
}

std::string GameVerifier::GameProgram() const { return GameDirectory + "/tarvex"; }

const std::string& GameVerifier::GameVersion() {
    // A version once read is kept for later calls; a failed attempt throws before Version is set,
    // and the next call asks the game again.
    if (Version.empty()) {
        const ChildOutcome answer = RunLimitedChild({GameProgram(), "--version"}, WorkDirectory, {}, Limits);
        const std::string prefix = "tarvex ";
        if (answer.kind != ChildOutcome::Kind::Exited || answer.status != 0 ||
            answer.output.rfind(prefix, 0) != 0) {
            throw BoardStoreError("the game " + GameProgram() +
                                  " does not tell its version: " + DescribeChildEnd(answer, Limits));
        }
        Version = answer.output.substr(prefix.size());
        while (!Version.empty() && (Version.back() == '\n' || Version.back() == '\r')) {
            Version.pop_back();
        }
    }
    return Version;
}

Verdict GameVerifier::Judge(int64_t id, std::string_view replayBytes) {
    const std::string& version = GameVersion();
    // The file lives until Judge returns, which is after the child has ended, and is removed also
    // when something below throws.
    const ReplayWorkFile file(WorkDirectory, id, replayBytes);
    // The child sees no settings, saves or display of the board's user.
    const std::vector<std::string> environment = {"HOME=" + WorkDirectory, "XDG_CONFIG_HOME=" + WorkDirectory,
                                                  "XDG_DATA_HOME=" + WorkDirectory, "LANG=C.UTF-8"};
    const ChildOutcome outcome =
        RunLimitedChild({GameProgram(), "--verify", file.Path, "--json"}, WorkDirectory, environment, Limits);
    return VerdictFromGame(outcome, version, Limits);
}

Verdict VerdictFromGame(const ChildOutcome& outcome, const std::string& expectedVersion,
                        const ChildLimits& limits) {
    if (outcome.kind != ChildOutcome::Kind::Exited) {
        return RejectedVerdict("the verifier " + DescribeChildEnd(outcome, limits));
    }
    const nlohmann::json answer = nlohmann::json::parse(outcome.output, nullptr, false);
    // With parse exceptions turned off, text that is not JSON gives a discarded value, which is no
    // object. A child whose exec failed exits with 127 and no output, so it ends here too.
    if (!answer.is_object()) {
        return RejectedVerdict("the verifier's answer was not understood (it " +
                               DescribeChildEnd(outcome, limits) + ")");
    }
    try {
        const std::string name = TextMember(answer, member::NAME);
        const std::string reason = TextMember(answer, member::REASON);
        const std::string difference = TextMember(answer, member::DIFFERENCE);
        switch (outcome.status) {
            case contract::VERIFY_MATCHES: return VerifiedRound(answer, expectedVersion);
            case contract::VERIFY_DIVERGES:
                return RejectedVerdict("the replay does not reach its recorded round" + FrameText(answer) +
                                           (difference.empty() ? "" : ": " + difference),
                                       name);
            case contract::VERIFY_UNREADABLE:
                return RejectedVerdict("the file cannot be replayed: " + reason, name);
            case contract::VERIFY_CUT_SHORT:
                return RejectedVerdict(
                    "the round is cut short" + FrameText(answer) + ": only whole rounds count", name);
            default: return RejectedVerdict("the verifier " + DescribeChildEnd(outcome, limits), name);
        }
    } catch (const nlohmann::json::exception& error) {
        return RejectedVerdict(std::string("the verifier's answer lacks what the board needs: ") +
                               error.what());
    }
}

}  // namespace board
