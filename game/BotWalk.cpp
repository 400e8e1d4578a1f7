// The walking bot: its step, the turn away from whatever blocks it, the
// walk limit, and the walk cycle blended from the key frames.
#include "game/BotWalk.h"

#include "engine/Math.h"
#include "game/Collision.h"
#include "game/RandomRange.h"

namespace {

constexpr float BOT_WALK_SPEED = 6.0f;
constexpr float BOT_RADIUS = 1.5f;
constexpr float WALK_LIMIT_MIN = 5.0f;
constexpr float WALK_LIMIT_RANGE = 30.0f;

// A target yaw that leads away from the blocked direction; the walking
// direction for yaw y is (sin y, 0, -cos y).
float WallReaction(const Bot& bot, const MovementFlags& flags, const Vector3& step,
                   platform::RandomSource& random) {
    if (flags.x == 0.0f && flags.z == 0.0f) {
        return bot.Angles.y + PI_VALUE;
    }
    if (flags.x == 0.0f) {
        return step.x > 0.0f ? RandomBetween(random, PI_VALUE, TWO_PI_VALUE)
                             : RandomBetween(random, 0.0f, PI_VALUE);
    }
    return step.z > 0.0f ? RandomBetween(random, -HALF_PI_VALUE, HALF_PI_VALUE)
                         : RandomBetween(random, HALF_PI_VALUE, 4.71225f);
}

struct CycleBlend {
    int16_t from;
    int16_t to;
    float percentOffset;
};

// Standing, right foot, standing, left foot, standing in 0.5 seconds.
CycleBlend WalkCyclePhase(float animTimer) {
    if (animTimer < 0.125f) {
        return {0, 1, 0.0f};
    }
    if (animTimer < 0.25f) {
        return {1, 0, 100.0f};
    }
    if (animTimer < 0.375f) {
        return {0, 2, 200.0f};
    }
    return {2, 0, 300.0f};
}

void ShowWalkCycle(Bot& bot) {
    const CycleBlend phase = WalkCyclePhase(bot.AnimTimer);
    const float percent = bot.AnimTimer * 800.0f - phase.percentOffset;
    bot.Frame = bot.Animation.CalcAnimObject(phase.from, phase.to, percent);
}

}  // namespace

float DrawWalkLimit(platform::RandomSource& random) {
    return NextRandom(random) * WALK_LIMIT_RANGE + WALK_LIMIT_MIN;
}

void StartBotTurn(Bot& bot, platform::RandomSource& random) {
    bot.State = BotState::Turning;
    bot.WalkLimit = DrawWalkLimit(random);
    bot.Walked = 0.0f;
    bot.Frame = BotKeyFrame(bot, 0);
}

// When the walk limit is reached, Position keeps this frame's step while
// the meshes stay a step behind until the bot walks again.
void WalkBot(Bot& bot, const Round& round, const Level& level, const Player& player,
             platform::RandomSource& random) {
    const float distance = BOT_WALK_SPEED * round.FrameTime;
    bot.Walked += distance;
    Vector3 step;
    VectorScale(step, bot.Direction, distance);
    const Vector3 oldPos = bot.Position;
    VectorAdd(bot.Position, bot.Position, step);
    const MovementFlags flags = CheckMove(level, {oldPos, bot.Position, BOT_RADIUS}, &player, nullptr);
    if (flags.x == 0.0f || flags.z == 0.0f) {
        bot.TargetYaw = WallReaction(bot, flags, step, random);
        bot.Position = oldPos;
        StartBotTurn(bot, random);
    } else if (bot.Walked > bot.WalkLimit) {
        bot.TargetYaw = NextRandom(random) * TWO_PI_VALUE;
        StartBotTurn(bot, random);
    } else {
        bot.Animation.MoveTo(bot.Position);
        ShowWalkCycle(bot);
    }
}
