/*
 * Writes a round to a replay file while it is played. RoundBegins opens a chain in which the
 * writer feeds the sink and the sink feeds the file; the tap methods make the real call first and
 * note its outcome after; FrameEnds adds digests, and Finish writes the end and commits. A set
 * `writer` is the sign that a round is being recorded: without it the calls go through unnoted.
 */
#include "replay/RoundRecorder.h"

#include <chrono>
#include <iostream>

#include "files/DurableFile.h"
#include "game/Game.h"
#include "replay/ContentFiles.h"
#include "replay/GameState.h"
#include "replay/ReplayWriter.h"

namespace replay {

// The writer's bytes go straight into the streamed file.
class FileSink : public ByteSink {
public:
    // Only a reference is held, so the file must outlive the sink.
    explicit FileSink(StreamedFile& file) : file(file) {}
    void Write(std::string_view bytes) override { file.Append(bytes); }

private:
    StreamedFile& file;
};

namespace {

// A chunk reaches the file at least this often in round time, so a crash
// loses no more than about this much of the round.
constexpr float FLUSH_SECONDS = 1.0f;

}  // namespace

RoundRecorder::RoundRecorder(std::string gameVersion, std::string programDirectory, std::string saveDirectory)
    : gameVersion(std::move(gameVersion)),
      programDirectory(std::move(programDirectory)),
      saveDirectory(std::move(saveDirectory)) {}

// Defined here, where FileSink, StreamedFile and ReplayWriter are complete types; the header only
// declares them, and unique_ptr needs the full type to delete.
RoundRecorder::~RoundRecorder() = default;

template <typename Step>
void RoundRecorder::Write(Step&& step) {
    if (!writer) {
        return;
    }
    try {
        step();
    } catch (const std::exception& error) {
        StopRecording(error.what());
    }
}

void RoundRecorder::StopRecording(const std::string& cause) {
    std::cerr << "tarvex: the round is not recorded: " << cause << "\n";
    // Taken down from the user to the used: the writer refers to the sink and the sink to the
    // file. `store` stays, so HighscoreSettled still works after a failed recording.
    writer.reset();
    sink.reset();
    file.reset();
    game = nullptr;
}

// A call that reads a value is noted by its value alone when it succeeds.
template <typename Real, typename Note>
void RoundRecorder::Read(Call call, Real&& real, Note&& note) {
    if (!writer) {
        real();
        return;
    }
    try {
        real();
    } catch (const std::exception& error) {
        // If noting the failure fails as well, Write swallows that second error, and the game
        // still gets the platform's own exception from the `throw` below.
        Write([&] { writer->CallFailed(call, error.what()); });
        throw;
    }
    // Outside the try, so that a call that went through is not also noted as failed.
    Write(note);
}

void RoundRecorder::Pass(Call call, CallRef<void()> real) {
    Read(call, real, [&] { writer->CallDone(call); });
}

float RoundRecorder::ReadClock(CallRef<float()> real) {
    float seconds = 0.0f;
    // The note runs after the real call, so it sees the value just stored in `seconds`.
    Read(
        Call::ClockRead, [&] { seconds = real(); }, [&] { writer->Clock(seconds); });
    return seconds;
}

float RoundRecorder::DrawRandom(CallRef<float()> real) {
    float draw = 0.0f;
    Read(
        Call::RandomDraw, [&] { draw = real(); }, [&] { writer->Random(draw); });
    return draw;
}

void RoundRecorder::ReadKeys(platform::KeyboardState& keys, CallRef<void()> real) {
    Read(Call::KeyboardRead, real, [&] { writer->Keys(keys); });
}

void RoundRecorder::ReadMouse(platform::MouseState& mouse, CallRef<void()> real) {
    Read(Call::MouseRead, real, [&] { writer->Mouse(mouse); });
}

void RoundRecorder::RoundBegins(const Game& roundGame) {
    // Cleared before anything can fail, so that HighscoreSettled never takes an earlier round's
    // replay for this one's.
    lastRoundKept = false;
    try {
        store = std::make_unique<ReplayStore>(saveDirectory.empty() ? roundGame.Engine.SaveDirectory()
                                                                    : saveDirectory);
        store->Prepare();
        ReplayHeader header;
        header.gameVersion = gameVersion;
        header.content = DigestContent(programDirectory);
        header.playerName = playerName;
        header.width = roundGame.Engine.Screen().Size().width;
        header.height = roundGame.Engine.Screen().Size().height;
        header.recordedAt = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        if (sharing != nullptr) {
            header.roundToken = sharing->TakeRoundToken();
        }
        file = std::make_unique<StreamedFile>(store->LastRoundPath());
        sink = std::make_unique<FileSink>(*file);
        writer = std::make_unique<ReplayWriter>(*sink);
        writer->Header(header);
        writer->Start(SaveStartState(roundGame));
        // Flushed at once, without waiting for the first interval of round time to pass.
        writer->Flush();
        game = &roundGame;
        framesFinished = 0;
        flushedAt = roundGame.round.Elapsed;
    } catch (const std::exception& error) {
        StopRecording(error.what());
    }
}

void RoundRecorder::FrameEnds(const Game& roundGame, int32_t frameNumber) {
    // Kept outside the recorded step because ProgramEnds needs the count when it cuts the round
    // off.
    framesFinished = frameNumber;
    Write([&] {
        writer->Frame(static_cast<uint32_t>(frameNumber), FrameDigest(roundGame));
        // With the last flush at 12.0, a frame at 12.6 waits and one at 13.1 flushes. The second
        // test is for a clock that went back: at 3.0 the difference is negative, and without it
        // nothing would be flushed until 13.0 came round again.
        if (roundGame.round.Elapsed - flushedAt >= FLUSH_SECONDS || roundGame.round.Elapsed < flushedAt) {
            writer->Flush();
            flushedAt = roundGame.round.Elapsed;
        }
    });
}

void RoundRecorder::Finish(const Game& roundGame, Ending ending, int32_t frames) {
    Write([&] {
        writer->End(TakeEndState(roundGame, ending, frames));
        file->Commit();
        // Reached only when both the end record and the commit went through; a throw in either
        // leaves it false, and the replay is then not offered for sharing.
        lastRoundKept = true;
    });
    if (lastRoundKept && sharing != nullptr) {
        sharing->ReplayKept(store->LastRoundPath());
    }
    writer.reset();
    sink.reset();
    file.reset();
    game = nullptr;
}

void RoundRecorder::RoundEnds(const Game& roundGame, int32_t frames, int16_t) {
    Finish(roundGame, Ending::Finished, frames);
}

// The round is cut off where it stands: the replay ends with the frames
// finished so far and the state of this moment.
void RoundRecorder::ProgramEnds() {
    // After RoundEnds or a failed recording both are null, so a finished round is not ended twice.
    if (writer && game != nullptr) {
        Finish(*game, Ending::Interrupted, framesFinished);
    }
}

void RoundRecorder::HighscoreSettled(const HighscoreTable& table, int16_t rank) {
    if (!store) {
        return;
    }
    try {
        store->Settle(table, rank, lastRoundKept);
    } catch (const std::exception& error) {
        std::cerr << "tarvex: the highscore replays are not kept: " << error.what() << "\n";
    }
}

}  // namespace replay
