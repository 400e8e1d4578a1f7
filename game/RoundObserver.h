#pragma once
// Something that follows every round as it is played, such as the replay
// recorder: it sees the game as the round begins, after every frame that
// was finished and drawn, and as the round ends.
#include <cstdint>

class Game;

class RoundObserver {
public:
    virtual ~RoundObserver() = default;
    // Before the round's first clock reading.
    virtual void RoundBegins(const Game& game) = 0;
    // After frame `frameNumber` has been shown (or was meant to be).
    virtual void FrameEnds(const Game& game, int32_t frameNumber) = 0;
    // When RunGame returns `score`, after `frames` frames.
    virtual void RoundEnds(const Game& game, int32_t frames, int16_t score) = 0;
};
