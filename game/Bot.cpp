// The bot: stands for two seconds, turns to a random heading, walks, dies
// when fragged and comes back at a free spot.
#include "game/Bot.h"

#include <cmath>

#include "engine/Math.h"
#include "game/BotWalk.h"
#include "game/FreeSpot.h"
#include "game/RandomRange.h"

namespace {

constexpr float WALK_CYCLE_SECONDS = 0.5f;
constexpr float STAND_SECONDS = 2.0f;
constexpr float DEAD_SECONDS = 2.0f;
constexpr float DYING_SECONDS = 1.0f;
constexpr float ARRIVAL_ANGLE = 0.1745f;
constexpr float BLOOD_HEIGHT = 0.1f;
const Vector3 BOT_FORWARD = {0.0f, 0.0f, -1.0f};

// Timer is not reset on leaving, so it runs on through Turning; a state that measures its own time
// needs it set to zero on entry, as Die does for Dead.
void Stand(Bot& bot, platform::RandomSource& random) {
    if (bot.Timer > STAND_SECONDS) {
        bot.State = BotState::Turning;
        bot.TargetYaw = NextRandom(random) * TWO_PI_VALUE;
        bot.WalkLimit = DrawWalkLimit(random);
        bot.Walked = 0.0f;
    }
}

void Turn(Bot& bot, const Round& round) {
    const float delta = AngleDelta(bot.Angles.y, bot.TargetYaw);
    // The heading is only approached to within about 10 degrees, and Direction is taken from the
    // angle reached, not from TargetYaw, so the bot walks the way its mesh faces.
    if (std::fabs(delta) < ARRIVAL_ANGLE) {
        bot.State = BotState::Walking;
        bot.AnimTimer = 0.0f;
        bot.Direction = RotateVector(BOT_FORWARD, bot.Angles);
        return;
    }
    const float sign = delta > 0.0f ? 1.0f : (delta < 0.0f ? -1.0f : 0.0f);
    // Half a turn a second: a frame of 0.02 seconds turns the bot by about 0.063 radians.
    const float step = TWO_PI_VALUE * sign * round.FrameTime / 2.0f;
    bot.Animation.Rotate(EulerAngles{0.0f, step, 0.0f});
    bot.Angles.y += step;
}

void AddBloodPool(Bot& bot) {
    Zi3vEffectObject& blood = bot.Blood;
    if (blood.EffectVcnt != blood.EffectVmax()) {
        blood.EffectFileAdd(Vector3{bot.Position.x, BLOOD_HEIGHT, bot.Position.z});
    }
}

void Die(Bot& bot) {
    // Blends from standing to dead as Timer goes from 0 to 1 second: 0.25 seconds gives 25. Timer
    // must therefore start at zero when the bot begins to die. A last step beyond 100 is not
    // shown, as key frame 3 replaces it below.
    bot.Frame = bot.Animation.CalcAnimObject(0, 3, 100.0f * bot.Timer / DYING_SECONDS);
    if (bot.Timer > DYING_SECONDS) {
        bot.Frame = BotKeyFrame(bot, 3);
        bot.State = BotState::Dead;
        bot.Timer = 0.0f;
        AddBloodPool(bot);
    }
}

// Stands up where there is room, facing the way it fell.
void LieDead(Bot& bot, const Level& level, const Player& player, platform::RandomSource& random) {
    if (bot.Timer > DEAD_SECONDS) {
        bot.Frame = BotKeyFrame(bot, 0);
        bot.State = BotState::Standing;
        bot.Timer = 0.0f;
        bot.HitTime = 0.0f;
        bot.Position = FindFreeSpot(level, player, random);
        bot.Animation.MoveTo(bot.Position);
    }
}

}  // namespace

Zi3vObject* BotKeyFrame(Bot& bot, int16_t index) { return bot.Animation.GetKeyFrameObj(index).get(); }

bool BotCanBeHit(const Bot& bot) {
    switch (bot.State) {
        case BotState::Standing:
        case BotState::Turning:
        case BotState::Walking: return true;
        case BotState::Dying:
        case BotState::Dead: return false;
    }
    return false;
}

// The signed turn from current to target, the short way round: from 0.1 to 6.2 the plain
// difference of 6.1 becomes about -0.18. One full turn at most is added or taken away, so the
// result stays within half a turn only for angles up to three half turns apart.
float AngleDelta(float current, float target) {
    float change = target - current;
    if (change > PI_VALUE) {
        change -= TWO_PI_VALUE;
    }
    if (change < -PI_VALUE) {
        change += TWO_PI_VALUE;
    }
    return change;
}

// Both timers advance before the state runs, so its limits include this frame. One state runs per
// call, and a change of state takes effect at the next.
void UpdateBot(Bot& bot, const Round& round, const Level& level, const Player& player,
               platform::RandomSource& random) {
    bot.AnimTimer += round.FrameTime;
    if (bot.AnimTimer > WALK_CYCLE_SECONDS) {
        bot.AnimTimer = 0.0f;
    }
    bot.Timer += round.FrameTime;
    switch (bot.State) {
        case BotState::Standing: Stand(bot, random); break;
        case BotState::Turning: Turn(bot, round); break;
        case BotState::Walking: WalkBot(bot, round, level, player, random); break;
        case BotState::Dying: Die(bot); break;
        case BotState::Dead: LieDead(bot, level, player, random); break;
    }
}
