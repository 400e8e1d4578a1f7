// The bot: stands for two seconds, turns to a random heading, walks, dies
// when fragged and comes back at a free spot.
#include "game/Bot.h"

#include <cmath>

#include "engine/Math.h"
#include "game/BotSteps.h"
#include "game/Collision.h"

namespace {

constexpr float WALK_CYCLE_SECONDS = 0.5f;
constexpr float STAND_SECONDS = 2.0f;
constexpr float DEAD_SECONDS = 2.0f;
constexpr float DYING_SECONDS = 1.0f;
constexpr float ARRIVAL_ANGLE = 0.1745f;
constexpr float BLOOD_HEIGHT = 0.1f;
const Vector3 BOT_FORWARD = {0.0f, 0.0f, -1.0f};

void Stand(Game& game) {
    if (game.BotTimer > STAND_SECONDS) {
        game.BotState = BOT_TURNING;
        game.BotTargetYaw = NextRandom(game) * TWO_PI_VALUE;
        game.BotWalkLimit = NextRandom(game) * 30.0f + 5.0f;
        game.BotWalked = 0.0f;
    }
}

// The meshes turn with BotAngles, so BotAngles always tells where the bot
// faces; it is never wrapped.
void Turn(Game& game) {
    const float delta = AngleDelta(game.BotAngles.y, game.BotTargetYaw);
    if (std::fabs(delta) < ARRIVAL_ANGLE) {
        game.BotState = BOT_WALKING;
        game.AnimTimer = 0.0f;
        game.BotDir = RotateVector(BOT_FORWARD, game.BotAngles);
        return;
    }
    const float sign = delta > 0.0f ? 1.0f : (delta < 0.0f ? -1.0f : 0.0f);
    const float step = TWO_PI_VALUE * sign * game.FrameTime / 2.0f;
    game.BotAnimation.Rotate(EulerAngles{0.0f, step, 0.0f});
    game.BotAngles.y += step;
}

void AddBloodPool(Game& game) {
    Zi3vEffectObject& blood = game.BloodEffect;
    if (blood.EffectVcnt != blood.EffectVmax) {
        blood.EffectFileAdd(Vector3{game.BotPos.x, BLOOD_HEIGHT, game.BotPos.z});
    }
}

void Die(Game& game) {
    game.BotFrame = game.BotAnimation.CalcAnimObject(0, 3, 100.0f * game.BotTimer / DYING_SECONDS);
    if (game.BotTimer > DYING_SECONDS) {
        game.BotFrame = BotKeyFrame(game, 3);
        game.BotState = BOT_DEAD;
        game.BotTimer = 0.0f;
        AddBloodPool(game);
    }
}

// Stands up where there is room, facing the way it fell.
void LieDead(Game& game) {
    if (game.BotTimer > DEAD_SECONDS) {
        game.BotFrame = BotKeyFrame(game, 0);
        game.BotState = BOT_STANDING;
        game.BotTimer = 0.0f;
        game.BotHitTime = 0.0f;
        game.BotPos = FindFreeSpot(game);
        game.BotAnimation.MoveTo(game.BotPos);
    }
}

}  // namespace

Zi3vObject* BotKeyFrame(Game& game, int16_t index) { return game.BotAnimation.GetKeyFrameObj(index).get(); }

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

void UpdateBot(Game& game) {
    game.AnimTimer += game.FrameTime;
    if (game.AnimTimer > WALK_CYCLE_SECONDS) {
        game.AnimTimer = 0.0f;
    }
    game.BotTimer += game.FrameTime;
    switch (game.BotState) {
    case BOT_STANDING:
        Stand(game);
        break;
    case BOT_TURNING:
        Turn(game);
        break;
    case BOT_WALKING:
        WalkBot(game);
        break;
    case BOT_DYING:
        Die(game);
        break;
    default:
        LieDead(game);
        break;
    }
}
