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

private:
    RoundObserver* observer = nullptr;
    WorldTableLink* worldTable = nullptr;
    Options options;
};
