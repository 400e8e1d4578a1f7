#include "replay/TableWatching.h"

#include <filesystem>

#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "game/TextScreen.h"
#include "replay/ContentFiles.h"
#include "replay/GameState.h"
#include "replay/Playback.h"
#include "replay/ReplayStore.h"
#include "replay/RoundReplayer.h"

namespace replay {

namespace {

// What the session carries from one game to the next that a watched round
// changes, put back when the watching ends however it ends: the game's
// state (what a damaged level file lets a game carry over, the round's
// window bonus and clock), the flash's slot, the observer of rounds and
// the tap. The watched round's own flash slot, handed out last, is given
// back; the level loaded for it stays loaded, as after any game, the
// landscape's lights of a first load included.
class SessionKept {
public:
    SessionKept(Game& game, TapSwitch& taps)
        : game(game),
          taps(taps),
          recorder(taps.Current()),
          observer(game.Observer()),
          state(SaveStartState(game)),
          flashSlot(game.weapon.FlashLight),
          lightsKept(game.Engine.Renderer().LightsInUse()) {}
    // The watched round's flash was handed `slot`, the last one: it goes
    // back when the watching ends.
    void FlashHandedOut(LightHandle slot) { lightsKept = slot; }
    SessionKept(const SessionKept&) = delete;
    SessionKept& operator=(const SessionKept&) = delete;

    ~SessionKept() {
        Zi3v& engine = game.Engine;
        taps.Use(recorder);
        game.ObserveRounds(observer);
        SkipOnFailure([&] { engine.Audio().Stop(GameSound::Walk); });
        SkipOnFailure([&] { engine.Audio().Stop(GameSound::Shoot); });
        SkipOnFailure([&] { engine.Input().ReleaseMouse(); });
        while (engine.Renderer().LightsInUse() > lightsKept && engine.Renderer().LightsInUse() > 0) {
            const LightHandle top = static_cast<LightHandle>(engine.Renderer().LightsInUse() - 1);
            if (!SkipOnFailure([&] { engine.Renderer().RemoveLight(top); })) {
                break;
            }
        }
        game.weapon.FlashLight = flashSlot;
        SkipOnFailure([&] { RestoreStartState(game, state, FlashSlot::Own); });
    }

private:
    Game& game;
    TapSwitch& taps;
    CallTap& recorder;
    RoundObserver* observer;
    std::string state;
    LightHandle flashSlot;
    int16_t lightsKept;
};

// The round's start on the session's engine: the meshes loaded as before
// every game (the first load of the session making the landscape's lights
// and the decal pool), the reset, then the recorded start state with the
// flash in the slot this load handed out.
void StartWatchedRound(Game& game, const std::string& startState, SessionKept& kept) {
    LoadLevelObjects(game, !game.LevelLoaded());
    game.NoteLevelLoaded();
    kept.FlashHandedOut(game.weapon.FlashLight);
    SkipOnFailure([&] { ResetGame(game); });
    RestoreStartState(game, startState, FlashSlot::Own);
}

}  // namespace

std::array<bool, HIGHSCORE_ENTRIES> TableWatching::OnRecord(const HighscoreTable& table) const {
    std::array<bool, HIGHSCORE_ENTRIES> onRecord = {};
    const std::array<std::string, HIGHSCORE_ENTRIES> paths =
        ReplayStore(place.saveDirectory).EntryReplays(table);
    for (size_t entry = 0; entry < paths.size(); ++entry) {
        onRecord[entry] = !paths[entry].empty();
    }
    return onRecord;
}

std::string TableWatching::Watch(const HighscoreTable& table, int16_t entry) {
    if (entry < 0 || entry >= HIGHSCORE_ENTRIES) {
        return REPLAY_MISSING;
    }
    const std::string path = ReplayStore(place.saveDirectory).EntryReplays(table)[static_cast<size_t>(entry)];
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) {
        return REPLAY_MISSING;
    }
    return WatchFile(path);
}

std::string TableWatching::WatchFile(const std::string& path) {
    CheckedReplay checked;
    try {
        if (!RulesDifference(ReadReplayHeader(path).content, place.programDirectory).empty()) {
            return REPLAY_OTHER_CONTENT;
        }
        checked = CheckReplayFile(path, place.programDirectory);
    } catch (const ReplayFileError&) {
        return REPLAY_DAMAGED;
    }

    SessionKept kept(game, place.taps);
    try {
        OpenedReplay opened(path);
        RoundReplayer replayer(opened.Reader(), RoundReplayer::Mode::Watch, checked.cutAfterFrame);
        replayer.AtEachFrameBoundary(frameBoundary);
        Viewer viewer(place.clock, checked.frameTimes, place.platform.Beneath().OpenInput());
        replayer.WatchWith(viewer);
        StartWatchedRound(game, opened.Reader().StartState(), kept);
        place.taps.Use(replayer);
        game.ObserveRounds(&replayer);
        const ReplayedRound round =
            ReplayRound(game, replayer, path, opened, &viewer, ReplaySetting{checked.end.ending});
        if (round.diverged) {
            return REPLAY_WENT_OTHER_WAY;
        }
        // The last picture stays up until the watcher leaves it.
        if (!round.stopped) {
            SkipOnFailure([&] { WaitForEscape(game.Engine); });
        }
    } catch (const ReplayFileError&) {
        return REPLAY_DAMAGED;
    }
    return "";
}

}  // namespace replay
