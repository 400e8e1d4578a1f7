// Putting every per-game value back to its start before a game.
#include "engine/Math.h"
#include "game/LevelData.h"
#include "game/LevelLoading.h"

namespace {

constexpr float PICKUP_SHOWN = 20.0f;

void ResetMessagesAndScore(Game& game) {
    game.FrameTime = 0.0f;
    game.Score = 0.0f;
    game.WindowPassed = {false, false};
    game.MessageVisible = true;
    game.MessageText = "WELCOME TO TARVEX";
    game.MessageTimer = 0.0f;
    Required(game.Engine.Primary).SetForeColor(platform::COLOR_WHITE);
    Required(game.Engine.BackBuffer).SetForeColor(platform::COLOR_WHITE);
}

// The meshes were loaded afresh just before, so centring and turning them
// starts from the meshes as modelled. Timer 20 shows the pickup at once.
void PlaceWeapons(Game& game) {
    game.WeaponPickup.Central(true, true, true);
    game.WeaponPickup.MoveTo(game.PickupPos);
    game.WeaponPickup.Rotate(game.PickupAngles);
    game.PickupTimer = PICKUP_SHOWN;
    game.HeldWeapon.Central(true, true, true);
    game.HeldWeapon.Rotate(EulerAngles{0.0f, HALF_PI_VALUE, 0.0f});
    game.BulletsLeft = 0.0f;
    game.BulletCount = 0;
    game.BulletSpawnTimer = 0.0f;
    game.WeaponTimer = 0.0f;
    game.HeldWeaponPos = Vector3{};
    game.WeaponState = WEAPON_NONE;
    game.PrevViewAngles = EulerAngles{};
}

void ResetBot(Game& game) {
    game.BloodEffect.EffectVcnt = 0;
    game.BloodEffect.EffectFileCentral(true, true, true);
    game.BotAnimation.MoveTo(game.BotPos);
    game.BotAnimation.Rotate(game.BotAngles);
    game.BotState = BOT_STANDING;
    game.BotTargetYaw = 0.0f;
    game.BotWalkLimit = 0.0f;
    game.BotWalked = 0.0f;
    game.BotDir = Vector3{};
    game.AnimTimer = 0.0f;
    game.BotTimer = 0.0f;
    game.BotHitTime = 0.0f;
}

}  // namespace

void ResetGame(Game& game) {
    ReadStartPlacement(game);
    ReadLevelBounds(game);
    ReadObstacles(game);
    ResetMessagesAndScore(game);
    game.EyePos = game.PlayerPos;
    game.EyePos.y += EYE_HEIGHT;
    PlaceWeapons(game);
    ResetBot(game);
}
