#pragma once
// One game: the state each subsystem owns, held together so that a test can
// make a fresh game and nothing survives between games except what the
// rules say survives (lights registered in the first game, the decal pool).
// The frame (GameLoop.cpp) hands each update only the parts it reads and
// writes.
#include "engine/Zi3v.h"
#include "files/Options.h"
#include "game/Bot.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/Round.h"
#include "game/RoundObserver.h"
#include "game/TableReplays.h"
#include "game/Weapon.h"
#include "game/WorldTableLink.h"

class Game {
public:
    explicit Game(Zi3v& engine) : Engine(engine), weapon(engine), bot(engine), level(engine) {}

    Zi3v& Engine;

    Round round;
    Player player;
    Weapon weapon;
    Bot bot;
    Level level;

    // The observer told about every round from now on; null for none.
    void ObserveRounds(RoundObserver* roundObserver) { observer = roundObserver; }
    RoundObserver* Observer() const { return observer; }

    // The player's options for this session: read when the game starts,
    // changed on the Options screen.
    const Options& PlayerOptions() const { return options; }
    void SetPlayerOptions(const Options& chosen) { options = chosen; }

    // The world table the rounds go to; null when the player has set none.
    void LinkWorldTable(WorldTableLink* link) { worldTable = link; }
    WorldTableLink* WorldTable() const { return worldTable; }

    // The table's rounds to watch again; null when the program keeps none.
    void LinkTableReplays(TableReplays* replays) { tableReplays = replays; }
    TableReplays* TableRounds() const { return tableReplays; }

    // Whether the level has been loaded in this session: only the first
    // load makes the landscape's lights and the blood decal pool, whether
    // for a game or for a round watched from the highscore table.
    bool LevelLoaded() const { return levelLoaded; }
    void NoteLevelLoaded() { levelLoaded = true; }

private:
    RoundObserver* observer = nullptr;
    WorldTableLink* worldTable = nullptr;
    TableReplays* tableReplays = nullptr;
    bool levelLoaded = false;
    Options options;
};
