#pragma once
// Records every round of the program: as a tap (CallTap.h) it notes what
// the platform answered to each call of the round, as a round observer it
// writes the header, the start state, a digest after every frame and the
// end. The round streams to a temporary file beside the last round's
// replay in the Replays folder (ReplayStore.h) and takes its place when the
// round ends, also when a signal, the desktop or a fatal error ends the
// program during the round. Recording never disturbs the game: when the
// file cannot be written the round goes on unrecorded, with one line on
// stderr.
#include <cstdint>
#include <memory>
#include <string>

#include "game/RoundObserver.h"
#include "replay/CallTap.h"
#include "replay/ReplayStore.h"
#include "replay/RoundSharing.h"

class StreamedFile;

namespace replay {

class ReplayWriter;
class FileSink;

class RoundRecorder : public CallTap, public RoundObserver {
public:
    // `saveDirectory`, when not empty, holds the Replays folder in place of
    // the engine's save folder (for the benchmarks).
    RoundRecorder(std::string gameVersion, std::string programDirectory, std::string saveDirectory = "");
    ~RoundRecorder() override;

    // Each round then begins with the world table's token and, once kept,
    // goes to it. Null (the default) shares nothing.
    void ShareRoundsWith(RoundSharing* roundSharing) { sharing = roundSharing; }

    // CallTap
    void Pass(Call call, CallRef<void()> real) override;
    float ReadClock(CallRef<float()> real) override;
    float DrawRandom(CallRef<float()> real) override;
    void ReadKeys(platform::KeyboardState& keys, CallRef<void()> real) override;
    void ReadMouse(platform::MouseState& mouse, CallRef<void()> real) override;
    void ProgramEnds() override;

    // RoundObserver
    void PlayerNamed(const std::string& name) override { playerName = name; }
    void RoundBegins(const Game& game) override;
    void FrameEnds(const Game& game, int32_t frameNumber) override;
    void RoundEnds(const Game& game, int32_t frames, int16_t score) override;
    void HighscoreSettled(const HighscoreTable& table, int16_t rank) override;

private:
    // Runs a step of the writer; a failing one ends the recording.
    template <typename Step>
    void Write(Step&& step);
    template <typename Real, typename Note>
    void Read(Call call, Real&& real, Note&& note);
    void Finish(const Game& game, Ending ending, int32_t frames);
    void StopRecording(const std::string& cause);

    std::string gameVersion;
    std::string programDirectory;
    std::string saveDirectory;
    std::string playerName;
    std::unique_ptr<ReplayStore> store;
    std::unique_ptr<StreamedFile> file;
    std::unique_ptr<FileSink> sink;
    std::unique_ptr<ReplayWriter> writer;
    const Game* game = nullptr;
    int32_t framesFinished = 0;
    float flushedAt = 0.0f;
    // The last round's replay belongs to the round that just ended.
    bool lastRoundKept = false;
    RoundSharing* sharing = nullptr;
};

}  // namespace replay
