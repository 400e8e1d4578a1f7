#pragma once
// Plays a replay file back on a platform: the devices are brought up at the
// recorded size, the level is loaded and reset from the content beside the
// program, the recorded start state is put in place and RunGame runs with
// every platform answer taken from the recording (RoundReplayer.h).
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Zi3v.h"
#include "files/Options.h"
#include "replay/GameState.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayReader.h"
#include "replay/RoundReplayer.h"
#include "replay/Viewer.h"

namespace replay {

// Makes the platform the round is played back on, for the recorded header.
using PlatformMaker = std::function<std::unique_ptr<platform::Platform>(const ReplayHeader& header)>;

struct PlaybackResult {
    ReplayHeader header;
    EndState recorded;
    EndState replayed;
    // The first frame whose state differed, or where the game asked for
    // something else than the recording holds.
    std::optional<Divergence> divergence;
    // The end state's fields that differ; empty when none does.
    std::string endDifferences;
    // The replayed round's clock when the replay stopped, with a hold of
    // a key after the last frame.
    float roundSeconds = 0.0f;
    // Whether the round started from the state this game's own reset
    // gives (StartsAsReset).
    bool startsAsReset = false;
    // The last frame replayed when the game asked for something the
    // recording does not hold there: the replayed state is that frame's.
    std::optional<uint32_t> stoppedAfterFrame;
    // The last whole frame of a file cut short (ReplayCutShort), where the
    // replay ended; nothing recorded is left to compare the end with.
    std::optional<uint32_t> cutAfterFrame;

    // Every frame replayed as recorded, and the end too unless it is cut.
    bool Matches() const { return !divergence && endDifferences.empty(); }
};

// Opens the file for reading; throws ReplayFileError when it cannot.
std::ifstream OpenReplay(const std::string& path);
// The file's header alone; throws ReplayFileError when it cannot be read.
ReplayHeader ReadReplayHeader(const std::string& path);

// What reading a file whole found.
struct CheckedReplay {
    ReplayHeader header;
    EndState end;
    // The file ends without the round's end: the frames before the cut are
    // whole, and the round replays up to the last of them.
    std::optional<uint32_t> cutAfterFrame;
    // The round time of each whole frame (RoundTimeline.h).
    std::vector<float> frameTimes;
};

// Reads the whole file and checks it against the content beside the
// program. Throws ReplayFileError with the reason when it cannot be
// replayed.
CheckedReplay CheckReplayFile(const std::string& path, const std::string& programDirectory);

// Brings the devices up as the start screen does, at the given size.
// Throws PlatformError when a step fails.
void BringUpAtSize(Zi3v& engine, int16_t width, int16_t height, const platform::FontDesc& font);

// What the caller does on the engine the round is played on.
struct PlaybackHooks {
    // Once the engine is made, before anything is brought up.
    std::function<void(Zi3v&)> engineMade;
    // Once the round is over; `stopped` when the watcher stopped it early.
    std::function<void(Zi3v&, bool stopped)> roundOver;
    // Once the game is made on the brought-up engine, before its level loads.
    std::function<void(Game&)> gameMade;
    // When the round begins and after each frame it shows.
    std::function<void(const Game&)> frameBoundary;
    // Watching: the clock the viewer keeps the pace by; the program's
    // steady clock when none is given.
    ViewerClock* viewerClock = nullptr;
};

// A reader of the file with the stream it reads, opened anew for each
// start of the round. Throws ReplayFileError when the file cannot be
// opened or its header read.
class OpenedReplay {
public:
    explicit OpenedReplay(const std::string& path);
    ReplayReader& Reader() { return *reader; }

private:
    std::unique_ptr<std::ifstream> in;
    std::unique_ptr<ReplayReader> reader;
};

// How a round played through a replayer ended.
struct ReplayedRound {
    EndState replayed;
    // The game asked for something the recording does not hold there.
    std::optional<Divergence> diverged;
    // The file was cut short and the round replayed up to the cut.
    bool cutShort = false;
    // The watcher stopped it.
    bool stopped = false;
};

// What a replayed round is played by.
struct ReplaySetting {
    // How the recorded round ended, for the state where it diverges.
    Ending recordedEnding = Ending::Finished;
};

// Runs the round, its start state in place and `replayer` answering, until
// it ends, stops or diverges; then the replayer stops. Watching, a skip
// back starts it again from a fresh reading of `path`. Throws
// ReplayFileError when the start state read again is damaged.
ReplayedRound ReplayRound(Game& game, RoundReplayer& replayer, const std::string& path, OpenedReplay& opened,
                          Viewer* viewer, const ReplaySetting& setting);

// Makes the desktop's close request and a signal end the program wherever
// they come, as they end the game: for playback on the real display.
void EndProgramOnQuit(Zi3v& engine);

// Throws ReplayFileError as CheckReplayFile does.
PlaybackResult PlayBack(const std::string& path, const std::string& programDirectory,
                        const PlatformMaker& makePlatform, RoundReplayer::Mode mode,
                        const platform::FontDesc& font, const PlaybackHooks& hooks = {});

// --replay: shows the round at its pace, steered by the viewer's keys
// (Viewer.h), and keeps its last picture up until Escape; returns the
// exit status (2 with the reason on `err` when the file cannot be
// replayed).
int WatchReplay(const std::string& path, const std::string& programDirectory,
                const PlatformMaker& makePlatform, const platform::FontDesc& font, std::ostream& err,
                const Options& viewerOptions = Options());

}  // namespace replay
