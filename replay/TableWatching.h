#pragma once
// Watching the highscore table's rounds within a running session
// (game/TableReplays.h): the round plays on the session's own engine and
// Game, the program's tap switched from the recorder to a replayer, paced
// and steered by the viewer (Viewer.h) as --replay is; afterwards the
// session is put back as it was, so that the next game plays and records
// as it would have without the watching.
#include <array>
#include <functional>
#include <string>

#include "game/Game.h"
#include "game/TableReplays.h"
#include "replay/TapSwitch.h"
#include "replay/TappedPlatform.h"
#include "replay/Viewer.h"

namespace replay {

// Where watching finds what it works with.
struct WatchingPlace {
    TappedPlatform& platform;
    TapSwitch& taps;
    std::string programDirectory;
    // The folder that holds the Replays folder.
    std::string saveDirectory;
    ViewerClock& clock;
};

// The short lines the highscore screen shows when a round cannot be shown.
inline constexpr const char* REPLAY_MISSING = "This round's replay is missing";
inline constexpr const char* REPLAY_DAMAGED = "This round's replay is damaged";
inline constexpr const char* REPLAY_OTHER_CONTENT = "This round was played with other content";
inline constexpr const char* REPLAY_WENT_OTHER_WAY = "This round's replay went another way";

class TableWatching : public TableReplays {
public:
    TableWatching(Game& game, WatchingPlace place) : game(game), place(std::move(place)) {}

    std::array<bool, HIGHSCORE_ENTRIES> OnRecord(const HighscoreTable& table) const override;
    std::string Watch(const HighscoreTable& table, int16_t entry) override;

    // Called when the watched round begins and after each frame it plays.
    void AtEachFrameBoundary(std::function<void(const Game&)> callback) {
        frameBoundary = std::move(callback);
    }

private:
    std::string WatchFile(const std::string& path);

    Game& game;
    WatchingPlace place;
    std::function<void(const Game&)> frameBoundary;
};

}  // namespace replay
