// A hit on the bot adding up to a frag, and the frag itself.
#include "game/Frag.h"

namespace {

constexpr float FRAG_SECONDS = 0.5f;
constexpr float FAST_FRAG_POINTS = 150.0f;
constexpr float FRAG_POINTS = 100.0f;

}  // namespace

void HitBot(Bot& bot, Round& round) {
    bot.HitTime += round.FrameTime;
    if (bot.HitTime > FRAG_SECONDS) {
        FragBot(bot, round);
    }
}

// A bot fragged while it still stands (only possible in its first two
// seconds) is worth more.
void FragBot(Bot& bot, Round& round) {
    round.MessageVisible = true;
    if (bot.State == BotState::Standing) {
        round.Score += FAST_FRAG_POINTS;
        round.MessageText = "BOT FAST FRAG: + 150";
    } else {
        round.Score += FRAG_POINTS;
        round.MessageText = "BOT FRAG: + 100";
    }
    bot.State = BotState::Dying;
    bot.Timer = 0.0f;
    round.MessageTimer = 0.0f;
}
