#pragma once
// Something that follows every round as it is played, such as the replay
// recorder: it sees the game as the round begins, after every frame that
// was finished and drawn, and as the round ends; the menu tells it the
// player's name and, while the highscore table is still locked, where the
// round entered the table.
#include <cstdint>
#include <string>

class Game;
struct HighscoreTable;

class RoundObserver {
public:
    virtual ~RoundObserver() = default;
    // Once, when the menu starts.
    virtual void PlayerNamed(const std::string& name) = 0;
    // Before the round's first clock reading.
    virtual void RoundBegins(const Game& game) = 0;
    // After frame `frameNumber` has been shown (or was meant to be).
    virtual void FrameEnds(const Game& game, int32_t frameNumber) = 0;
    // When RunGame returns `score`, after `frames` frames.
    virtual void RoundEnds(const Game& game, int32_t frames, int16_t score) = 0;
    // The table as written after the round, with the round's index in it or
    // -1, while its lock is held. Not called when the table could not be
    // read or written.
    virtual void HighscoreSettled(const HighscoreTable& table, int16_t rank) = 0;
};
