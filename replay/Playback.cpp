/*
 * Replays a recorded round on a real engine and reports how it compares with the recording.
 * PlayBack first reads the whole file through CheckReplayFile, then opens it again, builds the
 * replayer, tapped platform, engine and game in that order, restores the recorded start state and
 * runs the round. ReplayRound turns the exceptions that end a round early into a result, and
 * starts the round over when the watcher skips back. WatchReplay wraps PlayBack for a person at
 * the screen, with hooks for the quit handler, the watcher's options and the wait at the end.
 */
#include "replay/Playback.h"

#include <filesystem>
#include <fstream>

#include "files/PrintableText.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "game/MuzzleFlash.h"
#include "game/PlayerOptions.h"
#include "game/TextScreen.h"
#include "replay/ContentFiles.h"
#include "replay/GameState.h"
#include "replay/ReplayReader.h"
#include "replay/RoundIdentity.h"
#include "replay/RoundTimeline.h"
#include "replay/TappedPlatform.h"

namespace replay {

namespace {

// The round from its start again on the same engine, for a skip back: the
// meshes loaded afresh as before every game, the reset and the recorded
// start state. The load hands the flash a slot of its own, given back at
// once: the round keeps the slot it had, lit as the first load left it.
void StartRoundAgain(Game& game, const std::string& startState) {
    Zi3v& engine = game.Engine;
    // Remembered before the load, which replaces the slot in the weapon with a new one.
    const LightHandle slotBefore = game.weapon.FlashLight;
    SkipOnFailure([&] { engine.Audio().Stop(GameSound::Walk); });
    SkipOnFailure([&] { engine.Audio().Stop(GameSound::Shoot); });
    LoadLevelObjects(game, false);
    // Taken while the weapon is as the load left it, before the recorded state overwrites the
    // fields of the weapon.
    const LightRecord flash = HeldWeaponLight(game.weapon);
    engine.Renderer().RemoveLight(game.weapon.FlashLight);
    // Must be back before RestoreStartState, because FlashSlot::Own keeps whatever slot the game
    // holds when it is called.
    game.weapon.FlashLight = slotBefore;
    SkipOnFailure([&] { ResetGame(game); });
    RestoreStartState(game, startState, FlashSlot::Own);
    SkipOnFailure([&] {
        engine.Renderer().UpdateLight(game.weapon.FlashLight, flash);
        engine.Renderer().EnableLight(game.weapon.FlashLight, true);
    });
}

}  // namespace

// Stream and reader are allocated on their own, so moving an OpenedReplay changes the address of
// neither. ReplayRound relies on this when it gives the replayer the reader of `fresh` and then
// moves `fresh` away.
OpenedReplay::OpenedReplay(const std::string& path)
    : in(std::make_unique<std::ifstream>(OpenReplay(path))), reader(std::make_unique<ReplayReader>(*in)) {}

// Runs the game until the round ends in one of the ways caught below; only a skip back goes round
// the loop again. `viewer` may be null only if the replayer cannot throw SeekingBack. An exception
// thrown while starting over leaves this function, since the handlers beside it do not catch it.
ReplayedRound ReplayRound(Game& game, RoundReplayer& replayer, const std::string& path, OpenedReplay& opened,
                          Viewer* viewer, const ReplaySetting& setting) {
    ReplayedRound round;
    for (bool again = true; again;) {
        again = false;
        try {
            const int16_t score = RunGame(game);
            static_cast<void>(score);
            round.replayed = TakeEndState(game, Ending::Finished, replayer.RoundFrames());
        } catch (const RecordingCutOff&) {
            // An interrupted round whose recording is whole: `cutShort` stays false, so its end
            // state is still compared.
            round.replayed = TakeEndState(game, Ending::Interrupted, replayer.FramesFinished());
        } catch (const RecordingCutShort&) {
            round.cutShort = true;
            round.replayed = TakeEndState(game, Ending::Interrupted, replayer.FramesFinished());
        } catch (const ReplayDiverged& diverged) {
            // Takes over the recorded ending, so that stopping at the divergence is not itself
            // listed as a different ending.
            round.replayed = TakeEndState(game, setting.recordedEnding, replayer.FramesFinished());
            round.diverged = Divergence{diverged.frame, diverged.what};
        } catch (const WatchingStopped&) {
            // `replayed` keeps its defaults, as the watcher left before there was an end state to
            // take.
            round.stopped = true;
        } catch (const SeekingBack&) {
            OpenedReplay fresh(path);
            // The replayer changes to the new reader first, because the assignment to `opened`
            // destroys the old one.
            replayer.Restart(fresh.Reader());
            opened = std::move(fresh);
            viewer->RoundStartsAgain();
            StartRoundAgain(game, opened.Reader().StartState());
            again = true;
        }
    }
    replayer.Stop();
    return round;
}

std::ifstream OpenReplay(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Checked before opening, since on some platforms a folder opens as a stream and fails only
    // when read. A path that does not exist passes both checks and is reported by the failed open
    // below.
    if (std::filesystem::is_directory(status)) {
        throw ReplayFileError("is a folder, not a replay file");
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw ReplayFileError("is not a plain file, so not a replay file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ReplayFileError("cannot be opened");
    }
    return in;
}

ReplayHeader ReadReplayHeader(const std::string& path) {
    std::ifstream in = OpenReplay(path);
    return ReplayReader(in).Header();
}

// Brings the devices up in a fixed order and throws PlatformError when one fails. The projection
// is set only once the renderer exists.
void BringUpAtSize(Zi3v& engine, int16_t width, int16_t height, const platform::FontDesc& font) {
    if (!engine.ProbeScreen()) {
        throw platform::PlatformError("the screen cannot be opened: " + platform::FailureCause());
    }
    SkipOnFailure([&] { engine.Platform().Windows().ShowRenderWindow(); });
    SkipOnFailure([&] { engine.Platform().Windows().ProcessEvents(); });
    // The chain stops at the first failure, so FailureCause() is asked before another device is
    // tried.
    if (!engine.OpenScreen(ScreenSetup{{width, height}, font}) || !engine.CreateRenderer() ||
        !engine.OpenInput() || !engine.OpenSound()) {
        throw platform::PlatformError("the devices cannot be brought up: " + platform::FailureCause());
    }
    SkipOnFailure([&] { engine.Renderer().SetProjection(0.01f, 1000.0f); });
    SkipOnFailure([&] { engine.Platform().Windows().ShowCursor(false); });
}

// Reads every event up front, so a file that cannot be read through is refused before a window
// opens. A recording that breaks off is accepted: `cutAfterFrame` then holds the frames read, and
// `end` keeps its defaults. Content is compared only after the read, so trouble in the file is
// reported ahead of other rules.
CheckedReplay CheckReplayFile(const std::string& path, const std::string& programDirectory) {
    std::ifstream in = OpenReplay(path);
    ReplayReader reader(in);
    CheckedReplay checked;
    RoundTimeline timeline;
    try {
        Event event;
        while (reader.Next(event)) {
            timeline.Take(event);
        }
        checked.end = reader.End();
    } catch (const ReplayCutShort&) {
        checked.cutAfterFrame = reader.FramesRead();
    }
    const std::string difference = RulesDifference(reader.Header().content, programDirectory);
    if (!difference.empty()) {
        throw ReplayFileError("recorded with other game content: " + difference);
    }
    checked.header = reader.Header();
    checked.frameTimes = timeline.FrameTimes();
    return checked;
}

PlaybackResult PlayBack(const std::string& path, const std::string& programDirectory,
                        const PlatformMaker& makePlatform, RoundReplayer::Mode mode,
                        const platform::FontDesc& font, const PlaybackHooks& hooks) {
    PlaybackResult result;
    const CheckedReplay checked = CheckReplayFile(path, programDirectory);
    result.header = checked.header;
    result.recorded = checked.end;

    // The check used up its own reader, so the round needs a new one from the start of the file.
    OpenedReplay opened(path);
    RoundReplayer replayer(opened.Reader(), mode, checked.cutAfterFrame);
    replayer.AtEachFrameBoundary(hooks.frameBoundary);
    TappedPlatform platform(makePlatform(result.header), replayer);
    Zi3v engine(platform);
    // Called before the devices come up, so a quit handler set here already covers the first
    // window events.
    if (hooks.engineMade) {
        hooks.engineMade(engine);
    }
    BringUpAtSize(engine, result.header.width, result.header.height, font);
    Game game(engine);
    if (hooks.gameMade) {
        hooks.gameMade(game);
    }
    LoadLevelObjects(game, true);
    SkipOnFailure([&] { ResetGame(game); });
    // Saved between the reset and the restore: afterwards the recorded state has overwritten what
    // the reset produced, and StartsAsReset would have nothing to compare with.
    const std::string resetState = SaveStartState(game);
    const float resetElapsed = game.round.Elapsed;
    RestoreStartState(game, opened.Reader().StartState(), FlashSlot::Own);
    result.startsAsReset = StartsAsReset(game, resetState, resetElapsed);
    game.ObserveRounds(&replayer);
    std::optional<Viewer> viewer;
    if (mode == RoundReplayer::Mode::Watch) {
        // The watcher's input is opened on the platform beneath the tap, so these keys do not pass
        // through the replayer as the round's own.
        viewer.emplace(hooks.viewerClock != nullptr ? *hooks.viewerClock : SteadyViewerClock(),
                       checked.frameTimes, platform.Beneath().OpenInput());
        replayer.WatchWith(*viewer);
    }

    const ReplayedRound round = ReplayRound(game, replayer, path, opened, viewer ? &*viewer : nullptr,
                                            ReplaySetting{result.recorded.ending});
    result.replayed = round.replayed;
    // Set only when the replay really ran into the cut; a watcher who stops earlier leaves it
    // empty.
    if (round.cutShort) {
        result.cutAfterFrame = checked.cutAfterFrame;
    }
    if (round.diverged) {
        result.divergence = round.diverged;
        result.stoppedAfterFrame = static_cast<uint32_t>(replayer.FramesFinished());
    }
    // A round that ended on a held key lasted on past its last frame: the
    // world table's window for a ranked round counts the hold.
    result.roundSeconds = game.round.Elapsed + replayer.SecondsHeldAtEnd();
    // The earlier difference wins: if the round broke off at frame 120 but first differed at frame
    // 100, frame 100 is reported. On a tie the one that stopped the round stays.
    // `stoppedAfterFrame` is not changed here.
    if (!result.divergence) {
        result.divergence = replayer.FirstDifference();
    } else if (replayer.FirstDifference() && replayer.FirstDifference()->frame < result.divergence->frame) {
        result.divergence = replayer.FirstDifference();
    }
    // A round that ran into the cut has no recorded end state to be compared with.
    if (!result.cutAfterFrame) {
        result.endDifferences = EndStateDifferences(result.recorded, result.replayed);
    }
    if (hooks.roundOver) {
        hooks.roundOver(engine, round.stopped);
    }
    return result;
}

// The handler keeps a reference to the engine, which must therefore outlive it. Shutdown comes
// first because EndProgram ends the program.
void EndProgramOnQuit(Zi3v& engine) {
    engine.Platform().Windows().SetQuitHandler([&engine] {
        engine.Shutdown();
        engine.Platform().Windows().EndProgram(0);
    });
}

// Returns 0 once the round has been shown, 2 for a replay file that is refused and 1 for other
// failures. PlayBack's result is not looked at, so a round that diverges also returns 0.
int WatchReplay(const std::string& path, const std::string& programDirectory,
                const PlatformMaker& makePlatform, const platform::FontDesc& font, std::ostream& err,
                const Options& viewerOptions) {
    PlaybackHooks hooks;
    hooks.engineMade = EndProgramOnQuit;
    // The watcher's own picture and sound; the pace, the input and the frame
    // cap stay the round's. The flash's strength is no part of the state a
    // frame is checked by.
    hooks.gameMade = [&viewerOptions](Game& game) {
        // Runs before the level is loaded, so the options are in place for the load and the reset.
        // `viewerOptions` is held by reference and outlives the hooks.
        game.SetPlayerOptions(viewerOptions);
        ApplyViewAndSound(game.Engine, viewerOptions);
    };
    hooks.roundOver = [](Zi3v& engine, bool stopped) {
        // After a full round the last picture stays until Escape; a watcher who stopped is not
        // asked again.
        if (!stopped) {
            SkipOnFailure([&] { WaitForEscape(engine); });
        }
        engine.Shutdown();
    };
    try {
        // Looks only call for a warning, so they are compared here and not in CheckReplayFile,
        // where a difference refuses the file.
        const std::string looks = LooksDifference(ReadReplayHeader(path).content, programDirectory);
        if (!looks.empty()) {
            err << "tarvex: " << PrintableText(path) << ": warning: recorded with other pictures or sounds ("
                << PrintableText(looks) << "); the round itself is the same\n";
        }
        PlayBack(path, programDirectory, makePlatform, RoundReplayer::Mode::Watch, font, hooks);
    } catch (const ReplayFileError& error) {
        err << "tarvex: " << path << ": " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        err << "tarvex: " << path << ": the round cannot be shown: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace replay
