/*
 * Replays a round in Verify mode and reports how it compares with its recording. Judge runs the
 * playback and turns its result, or the exception that ended it, into a Verdict; this is then
 * printed either as text or as one JSON object, and its exit status is returned. The printing
 * functions decide nothing about the status. They only read the Verdict, whose optional parts tell
 * them what is known.
 */
#include "replay/Verify.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "contract/GameBoardContract.h"
#include "files/PrintableText.h"
#include "game/GameLoop.h"
#include "replay/ContentFiles.h"
#include "replay/ReplayReader.h"
#include "replay/RoundIdentity.h"

namespace replay {

namespace {

namespace member = contract::verdict;

// What Judge found out, in the form both printers read. It starts out as a match, and Judge sets
// the status anew on each path.
struct Verdict {
    int exitStatus = contract::VERIFY_MATCHES;
    // What could be read of the file, and how the replay went when it ran.
    std::optional<ReplayHeader> header;
    // Empty when the playback threw, so a reader has to test it before using it.
    std::optional<PlaybackResult> result;
    // Why the round was not replayed to its end; empty when it was.
    std::string reason;
    // Filled only for a round that matches to its end; a cut or diverging round has none.
    std::optional<uint64_t> inputsDigest;
};

// Turns an unreadable header into an empty answer, because it is called when playback has already
// failed and the first failure is the one to report.
std::optional<ReplayHeader> HeaderIfReadable(const std::string& path) {
    try {
        return ReadReplayHeader(path);
    } catch (const ReplayFileError&) {
        return std::nullopt;
    }
}

// "cut short at frame 1234 (20.6 seconds): consistent so far".
std::string CutShortText(const PlaybackResult& result) {
    // Needs cutAfterFrame to be set, as it is read below without a test; both callers check it
    // first.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(result.roundSeconds));
    return "cut short at frame " + std::to_string(*result.cutAfterFrame) + " (" + seconds +
           " seconds): consistent so far";
}

// Three outcomes come from a playback that finished: matching, diverging, or cut short but
// matching so far. The others come from exceptions, which are turned into a status and a reason
// here.
Verdict Judge(const std::string& path, const std::string& programDirectory, const PlatformMaker& makePlatform,
              const platform::FontDesc& font) {
    Verdict verdict;
    try {
        verdict.result = PlayBack(path, programDirectory, makePlatform, RoundReplayer::Mode::Verify, font);
        verdict.header = verdict.result->header;
        verdict.exitStatus = verdict.result->Matches() ? contract::VERIFY_MATCHES : contract::VERIFY_DIVERGES;
        // A cut counts as its own outcome only if nothing differed before it. A cut round that
        // also diverged keeps the diverging status and gets no reason here.
        if (verdict.result->cutAfterFrame && verdict.exitStatus == contract::VERIFY_MATCHES) {
            verdict.exitStatus = contract::VERIFY_CUT_SHORT;
            verdict.reason = CutShortText(*verdict.result);
        }
        // Asked again because the block above may have changed the status: a cut round no longer
        // counts as matching and skips the digest. The file is opened anew for it, apart from the
        // playback's own reading.
        if (verdict.exitStatus == contract::VERIFY_MATCHES) {
            std::ifstream in = OpenReplay(path);
            verdict.inputsDigest = RoundInputsDigest(in);
        }
        return verdict;
    } catch (const ReplayFileError& error) {
        verdict.exitStatus = contract::VERIFY_UNREADABLE;
        verdict.reason = error.what();
    } catch (const std::exception& error) {
        verdict.exitStatus = contract::VERIFY_DIVERGES;
        verdict.reason = std::string("the round cannot be played back: ") + error.what();
    } catch (const ProgramEnded&) {
        verdict.exitStatus = contract::VERIFY_DIVERGES;
        verdict.reason = "the round cannot be played back: the level could not be loaded";
    }
    // Reached only after an exception. The header may still be readable although the round could
    // not be played, so the JSON can then name the player, version and content.
    verdict.header = HeaderIfReadable(path);
    return verdict;
}

// Called only for rounds that were not cut. When the replay stopped early, the score is the one at
// that frame and is labelled so, since it cannot be compared with the recorded final score.
void PrintScores(const PlaybackResult& result, std::ostream& out) {
    out << "recorded score: " << result.recorded.finalScore << "\n";
    if (result.stoppedAfterFrame) {
        out << "replay stopped after frame " << *result.stoppedAfterFrame << " (" << result.roundSeconds
            << " seconds) of " << result.recorded.frames
            << "; score there: " << WholeScore(result.replayed.score) << "\n";
    } else {
        out << "replayed score: " << WholeScore(result.replayed.score) << "\n";
    }
    if (result.Matches()) {
        out << "the round replays as recorded; this vouches for the round, not for the name in the file\n";
    }
}

void PrintText(const Verdict& verdict, std::ostream& out) {
    // Without a result there is nothing to print here; VerifyReplay has already written the reason
    // to `err`.
    if (!verdict.result) {
        return;
    }
    const PlaybackResult& result = *verdict.result;
    out << "name: " << PrintableText(result.header.playerName) << "\n";
    if (result.cutAfterFrame) {
        // "Consistent so far" would be untrue after a divergence, so only the bare frame number is
        // given then and the difference follows below.
        out << (result.divergence ? "cut short at frame " + std::to_string(*result.cutAfterFrame)
                                  : CutShortText(result))
            << "; score there: " << WholeScore(result.replayed.score) << "\n";
    } else {
        PrintScores(result, out);
    }
    if (result.divergence) {
        out << "diverges at frame " << result.divergence->frame << ": "
            << PrintableText(result.divergence->what) << "\n";
    }
    if (!result.endDifferences.empty()) {
        out << "end state: " << PrintableText(result.endDifferences) << "\n";
    }
}

// One JSON object, its members in the order they are added.
class JsonObject {
public:
    // The value is placed in the text as it stands, so it must already be valid JSON: a number,
    // null, a nested object, or a string that went through JsonString. The key is quoted but not
    // escaped.
    JsonObject& Add(const char* key, std::string value) {
        members.emplace_back(key, std::move(value));
        return *this;
    }
    std::string Text() const {
        std::string text = "{";
        for (size_t index = 0; index < members.size(); ++index) {
            // The first member gets no comma before it. Members a=1 and b=null give {"a": 1, "b":
            // null}.
            text += (index == 0 ? "\"" : ", \"") + members[index].first + "\": " + members[index].second;
        }
        return text + "}";
    }

private:
    std::vector<std::pair<std::string, std::string>> members;
};

const std::string JSON_NULL = "null";

std::string JsonSeconds(float seconds) {
    // JSON has no way to write infinity or NaN as a number, so these become null.
    if (!std::isfinite(seconds)) {
        return JSON_NULL;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(seconds));
    return text;
}

// Builds a JSON array with one object per content file, in the order of the list. An empty list
// gives [], which a reader can tell from the null PrintJson writes when there is no header.
std::string JsonContent(const std::vector<ContentFile>& content) {
    std::string list = "[";
    for (size_t index = 0; index < content.size(); ++index) {
        list += (index == 0 ? "" : ", ") + JsonObject()
                                               .Add("file", JsonString(content[index].name))
                                               .Add("digest", JsonString(DigestText(content[index].digest)))
                                               .Text();
    }
    return list + "]";
}

void PrintJson(const Verdict& verdict, std::ostream& out) {
    JsonObject object;
    object.Add(member::EXIT_STATUS, std::to_string(verdict.exitStatus));
    // Kept apart from the result, because a header can be known when the playback failed.
    const std::optional<ReplayHeader>& header = verdict.header;
    object.Add(member::NAME, header ? JsonString(header->playerName) : JSON_NULL);
    // Null when there is no result, so each member below can test one pointer. It points into
    // `verdict` and is valid only as long as that is.
    const PlaybackResult* result = verdict.result ? &*verdict.result : nullptr;
    const bool cut = result && result->cutAfterFrame;
    // Each member is added whatever the outcome, with null for what is not known, so a reader
    // finds the same keys in the same order. For a cut round the recorded score is null, the frame
    // count is the frame of the cut and the ending is "cut short".
    object
        .Add(member::RECORDED_SCORE, result && !cut ? std::to_string(result->recorded.finalScore) : JSON_NULL)
        .Add(member::REPLAYED_SCORE, result ? std::to_string(WholeScore(result->replayed.score)) : JSON_NULL)
        .Add(member::FRAMES, !result ? JSON_NULL
                             : cut   ? std::to_string(*result->cutAfterFrame)
                                     : std::to_string(result->recorded.frames))
        .Add(member::ROUND_SECONDS, result ? JsonSeconds(result->roundSeconds) : JSON_NULL)
        .Add(member::ENDING, !result                                       ? JSON_NULL
                             : cut                                         ? JsonString("cut short")
                             : result->recorded.ending == Ending::Finished ? JsonString("finished")
                                                                           : JsonString("interrupted"))
        .Add(member::GAME_VERSION, header ? JsonString(header->gameVersion) : JSON_NULL)
        .Add(member::FORMAT_VERSION, header ? std::to_string(header->formatVersion) : JSON_NULL)
        .Add(member::TOKEN,
             header && !header->roundToken.empty() ? JsonString(header->roundToken) : JSON_NULL)
        .Add(member::CONTENT, header ? JsonContent(header->content) : JSON_NULL)
        .Add(member::STOPPED_AFTER_FRAME,
             result && result->stoppedAfterFrame ? std::to_string(*result->stoppedAfterFrame) : JSON_NULL)
        .Add(member::FIRST_DIFFERING_FRAME,
             result && result->divergence ? std::to_string(result->divergence->frame) : JSON_NULL)
        .Add(member::DIFFERENCE,
             result && result->divergence ? JsonString(result->divergence->what) : JSON_NULL)
        .Add(member::END_DIFFERENCES,
             result && !result->endDifferences.empty() ? JsonString(result->endDifferences) : JSON_NULL)
        .Add(member::REASON, verdict.reason.empty() ? JSON_NULL : JsonString(verdict.reason))
        .Add(member::START_STATE, !result                 ? JSON_NULL
                                  : result->startsAsReset ? JsonString(member::START_STATE_FRESH)
                                                          : JsonString("differs from this game's own start"))
        .Add(member::INPUTS_DIGEST,
             verdict.inputsDigest ? JsonString(DigestText(*verdict.inputsDigest)) : JSON_NULL);
    out << object.Text() << "\n";
}

}  // namespace

int VerifyReplay(const std::string& path, const std::string& programDirectory,
                 const PlatformMaker& makePlatform, const platform::FontDesc& font, std::ostream& out,
                 std::ostream& err, VerdictForm form) {
    const Verdict verdict = Judge(path, programDirectory, makePlatform, font);
    // The reason goes to `err` in both forms when there is no result. A cut round has a reason
    // too, but it also has a result, so its text is left to the printers.
    if (!verdict.result) {
        err << "tarvex: " << PrintableText(path) << ": " << PrintableText(verdict.reason) << "\n";
    }
    if (form == VerdictForm::Json) {
        PrintJson(verdict, out);
    } else {
        PrintText(verdict, out);
    }
    return verdict.exitStatus;
}

}  // namespace replay
