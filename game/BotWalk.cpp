// The walking bot: its step, the turn away from whatever blocks it, the
// walk limit, and the walk cycle blended from the key frames.
#include "engine/Math.h"
#include "game/BotSteps.h"
#include "game/Collision.h"

namespace {

constexpr float BOT_WALK_SPEED = 6.0f;
constexpr float BOT_RADIUS = 1.5f;

// A target yaw that leads away from the blocked direction; the walking
// direction for yaw y is (sin y, 0, -cos y).
float WallReaction(Game& game, const MovementFlags& flags, const Vector3& step) {
    if (flags.x == 0.0f && flags.z == 0.0f) {
        return game.BotAngles.y + PI_VALUE;
    }
    if (flags.x == 0.0f) {
        return step.x > 0.0f ? RandomBetween(game, PI_VALUE, TWO_PI_VALUE) : RandomBetween(game, 0.0f, PI_VALUE);
    }
    return step.z > 0.0f ? RandomBetween(game, -HALF_PI_VALUE, HALF_PI_VALUE)
                         : RandomBetween(game, HALF_PI_VALUE, 4.71225f);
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

void ShowWalkCycle(Game& game) {
    const CycleBlend phase = WalkCyclePhase(game.AnimTimer);
    const float percent = game.AnimTimer * 800.0f - phase.percentOffset;
    game.BotFrame = game.BotAnimation.CalcAnimObject(phase.from, phase.to, percent);
}

}  // namespace

void StartBotTurn(Game& game) {
    game.BotState = BOT_TURNING;
    game.BotWalkLimit = NextRandom(game) * 30.0f + 5.0f;
    game.BotWalked = 0.0f;
    game.BotFrame = BotKeyFrame(game, 0);
}

// When the walk limit is reached, BotPos keeps this frame's step while the
// meshes stay a step behind until the bot walks again.
void WalkBot(Game& game) {
    const float distance = BOT_WALK_SPEED * game.FrameTime;
    game.BotWalked += distance;
    Vector3 step;
    VectorScale(step, game.BotDir, distance);
    const Vector3 oldPos = game.BotPos;
    VectorAdd(game.BotPos, game.BotPos, step);
    const MovementFlags flags = CheckMove(game, oldPos, game.BotPos, BOT_RADIUS, true, false);
    if (flags.x == 0.0f || flags.z == 0.0f) {
        game.BotTargetYaw = WallReaction(game, flags, step);
        game.BotPos = oldPos;
        StartBotTurn(game);
    } else if (game.BotWalked > game.BotWalkLimit) {
        game.BotTargetYaw = NextRandom(game) * TWO_PI_VALUE;
        StartBotTurn(game);
    } else {
        game.BotAnimation.MoveTo(game.BotPos);
        ShowWalkCycle(game);
    }
}
