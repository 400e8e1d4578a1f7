// Putting every per-game value back to its start before a game.
#include "engine/Math.h"
#include "game/LevelData.h"
#include "game/LevelLoading.h"

namespace {

constexpr float PICKUP_SHOWN = 20.0f;

// With the timer at 0 the welcome text stays up until AdvanceClock has counted more than 2
// seconds.
void ResetMessagesAndScore(Round& round, Zi3v& engine) {
    round.FrameTime = 0.0f;
    round.Score = 0.0f;
    round.WindowPassed = {false, false};
    round.MessageVisible = true;
    round.MessageText = "WELCOME TO TARVEX";
    round.MessageTimer = 0.0f;
    Required(engine.Primary).SetTextColor(platform::COLOR_WHITE);
    Required(engine.BackBuffer).SetTextColor(platform::COLOR_WHITE);
}

// The meshes were loaded afresh just before, so centring and turning them
// starts from the meshes as modelled. Timer 20 shows the pickup at once.
void PlaceWeapons(Weapon& weapon) {
    weapon.PickupMesh.Central(true, true, true);
    weapon.PickupMesh.MoveTo(weapon.PickupPos);
    weapon.PickupMesh.Rotate(weapon.PickupAngles);
    weapon.PickupTimer = PICKUP_SHOWN;
    weapon.HeldMesh.Central(true, true, true);
    weapon.HeldMesh.Rotate(EulerAngles{0.0f, HALF_PI_VALUE, 0.0f});
    weapon.BulletsLeft = 0.0f;
    // A count of 0 is enough to drop old spent bullets, since drawing and moving them stop at the
    // count.
    weapon.BulletCount = 0;
    weapon.BulletSpawnTimer = 0.0f;
    weapon.Timer = 0.0f;
    weapon.HeldPos = Vector3{};
    weapon.State = WeaponState::None;
    weapon.PrevView = EulerAngles{};
}

void ResetBot(Bot& bot) {
    bot.Blood.EffectVcnt = 0;
    bot.Blood.EffectFileCentral(true, true, true);
    bot.Animation.MoveTo(bot.Position);
    bot.Animation.Rotate(bot.Angles);
    bot.State = BotState::Standing;
    bot.TargetYaw = 0.0f;
    bot.WalkLimit = 0.0f;
    bot.Walked = 0.0f;
    bot.Direction = Vector3{};
    bot.AnimTimer = 0.0f;
    bot.Timer = 0.0f;
    // Hits add up to a frag only past half a second, so time left from the last game would make
    // this bot fall sooner.
    bot.HitTime = 0.0f;
}

}  // namespace

void ResetGame(Game& game) {
    // The placement comes first because the eye, the pickup mesh and the bot's meshes are set from
    // the positions held in player, weapon and bot. A failure in these three reads leaves before
    // the score is cleared, so the old score carries on.
    ReadStartPlacement(game.Engine, game.player, game.weapon, game.bot);
    ReadLevelBounds(game.Engine, game.level);
    ReadObstacles(game.Engine, game.level);
    ResetMessagesAndScore(game.round, game.Engine);
    game.player.Eye = game.player.Position;
    game.player.Eye.y += EYE_HEIGHT;
    PlaceWeapons(game.weapon);
    ResetBot(game.bot);
}
