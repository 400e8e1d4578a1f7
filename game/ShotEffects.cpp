// The cost of firing, the window bonus and the hit, applied to the round and
// the bot in the order the shot met them: the drain comes first, so frags
// and the bonus add on top of whatever the drain left.
#include "game/ShotEffects.h"

#include "game/Frag.h"

namespace {

constexpr float SCORE_DRAIN_PER_SECOND = 10.0f;

void DrainScore(Round& round) {
    round.Score -= SCORE_DRAIN_PER_SECOND * round.FrameTime;
    if (round.Score < 0.0f) {
        round.Score = 0.0f;
    }
}

}  // namespace

// Hit time adds up over bursts and misses until the bot comes back.
bool ApplyShot(const WeaponOutcome& outcome, Round& round, Bot& bot) {
    if (outcome.drainsScore) {
        DrainScore(round);
    }
    MarkWindows(round, outcome.shot.windowsPassed);
    if (!outcome.shot.hitBot) {
        return false;
    }
    HitBot(bot, round);
    return bot.State == BotState::Dying;
}
