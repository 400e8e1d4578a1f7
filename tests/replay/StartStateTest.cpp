// The start state a replay file carries is read field by field and every
// field checked before the game sees it: a crafted file can name a field
// out of range, never put a bool that is neither, an enum value the game
// does not have, a count past its array or an endless float into the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "replay/GameState.h"
#include "support/GameTestEnvironment.h"

namespace {

using replay::ReplayFileError;

// Gives each test a game with its level loaded and reset, plus the saved state of that moment. The
// tests write values straight into the live game, save it and restore the result, so a crafted
// state comes from the same writer as a real one.
class StartState : public ::testing::Test {
protected:
    // A skip or a failed assertion returns from here at once, and the test body then does not run,
    // so no test sees an empty baseline.
    void SetUp() override {
        if (!ShippedAssetsExist()) {
            GTEST_SKIP() << "the shipped assets are missing";
        }
        // The screen and renderer come up first; the flash light cases later ask the renderer how
        // many lights are in use.
        ASSERT_TRUE(env.engine.OpenScreen(TestScreenSetup()));
        ASSERT_TRUE(env.engine.CreateRenderer());
        LoadLevelObjects(game(), true);
        ResetGame(game());
        // Taken only after the reset, so that it holds a complete, valid state to go back to
        // between cases.
        baseline = replay::SaveStartState(game());
    }
    Game& game() { return *env.game; }

    GameTestEnvironment env{true};
    std::string baseline;
};

// A byte the bool holds that is neither false nor true, put there without
// reading the bool as one.
void SetBoolByte(bool& flag, uint8_t byte) { std::memcpy(&flag, &byte, sizeof byte); }

// The comparison is between saved strings, so it covers just the fields that saving writes.
TEST_F(StartState, ARoundsOwnStartStateRestoresAsItWas) {
    game().round.Score = 37.5f;
    // The largest count that is still accepted; one more is refused in the cases of the next test.
    game().bot.Blood.EffectVcnt = game().bot.Blood.EffectVmax();
    const std::string saved = replay::SaveStartState(game());
    // Puts the baseline's score and blood count back in between. Without this step the game would
    // still hold the saved values, and a restore that did nothing would pass.
    replay::RestoreStartState(game(), baseline);
    replay::RestoreStartState(game(), saved);
    EXPECT_EQ(replay::SaveStartState(game()), saved);
}

// Each case spoils one field of a valid game, saves it and expects the restore to throw an error
// that names this field.
TEST_F(StartState, EveryFieldOutOfItsRangeIsDamageNamingIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        // The start of the expected message after "the start state's ". Where it ends at the
        // field's name, the reported value is left unchecked, as for a limit that depends on the
        // game's data or the renderer.
        const char* field;
        std::function<void(Game&)> craft;
    };
    // Limits are tried from both sides where a field has two: a BulletCount of 16 is one past
    // MAX_EJECTED_BULLETS, and -1 is one below zero. Elements of WindowPassed are reported with
    // their index, those of BulletMotion without it.
    const std::vector<Case> cases = {
        {"round.MessageVisible is 2", [](Game& g) { SetBoolByte(g.round.MessageVisible, 2); }},
        {"round.WindowPassed[0] is 255", [](Game& g) { SetBoolByte(g.round.WindowPassed[0], 255); }},
        {"round.WindowPassed[1] is 2", [](Game& g) { SetBoolByte(g.round.WindowPassed[1], 2); }},
        {"weapon.State is 5", [](Game& g) { g.weapon.State = static_cast<WeaponState>(5); }},
        {"weapon.State is -1", [](Game& g) { g.weapon.State = static_cast<WeaponState>(-1); }},
        {"bot.State is 5", [](Game& g) { g.bot.State = static_cast<BotState>(5); }},
        {"bot.State is -7", [](Game& g) { g.bot.State = static_cast<BotState>(-7); }},
        {"weapon.BulletCount is 16", [](Game& g) { g.weapon.BulletCount = MAX_EJECTED_BULLETS + 1; }},
        {"weapon.BulletCount is -1", [](Game& g) { g.weapon.BulletCount = -1; }},
        {"bot.Blood.EffectVcnt", [](Game& g) { g.bot.Blood.EffectVcnt = g.bot.Blood.EffectVmax() + 1; }},
        {"bot.Blood.EffectVcnt is -3", [](Game& g) { g.bot.Blood.EffectVcnt = -3; }},
        {"weapon.FlashLight", [](Game& g) { g.weapon.FlashLight = g.Engine.Renderer().LightsInUse(); }},
        {"weapon.FlashLight is -1", [](Game& g) { g.weapon.FlashLight = -1; }},
        {"round.MessageText is 257 bytes long", [](Game& g) { g.round.MessageText = std::string(257, 'A'); }},
        {"level.Obstacles is 32768 long", [](Game& g) { g.level.Obstacles.resize(32768); }},
        {"round.Elapsed is nan", [nan](Game& g) { g.round.Elapsed = nan; }},
        {"round.Elapsed is -2000000", [](Game& g) { g.round.Elapsed = -2e6f; }},
        {"round.FrameTime is inf", [infinity](Game& g) { g.round.FrameTime = infinity; }},
        {"round.MessageTimer", [nan](Game& g) { g.round.MessageTimer = nan; }},
        {"round.Score", [infinity](Game& g) { g.round.Score = -infinity; }},
        {"player.Position.x", [nan](Game& g) { g.player.Position.x = nan; }},
        {"player.View.y", [](Game& g) { g.player.View.y = 3e6f; }},
        {"player.Eye.z", [infinity](Game& g) { g.player.Eye.z = infinity; }},
        {"weapon.PickupPos.y", [nan](Game& g) { g.weapon.PickupPos.y = nan; }},
        {"weapon.PickupAngles.x", [nan](Game& g) { g.weapon.PickupAngles.x = nan; }},
        {"weapon.PickupTimer", [nan](Game& g) { g.weapon.PickupTimer = nan; }},
        {"weapon.Timer", [infinity](Game& g) { g.weapon.Timer = infinity; }},
        {"weapon.Drop", [nan](Game& g) { g.weapon.Drop = nan; }},
        {"weapon.BulletsLeft is 40000", [](Game& g) { g.weapon.BulletsLeft = 40000.0f; }},
        {"weapon.HeldPos.z", [nan](Game& g) { g.weapon.HeldPos.z = nan; }},
        {"weapon.PrevView.x", [nan](Game& g) { g.weapon.PrevView.x = nan; }},
        {"weapon.BulletMotion.Drift.y", [nan](Game& g) { g.weapon.BulletMotion[14].Drift.y = nan; }},
        {"weapon.BulletMotion.SpawnTime", [nan](Game& g) { g.weapon.BulletMotion[3].SpawnTime = nan; }},
        {"weapon.BulletMotion.Fall", [infinity](Game& g) { g.weapon.BulletMotion[0].Fall = infinity; }},
        {"weapon.BulletSpawnTimer", [nan](Game& g) { g.weapon.BulletSpawnTimer = nan; }},
        {"bot.Position.x", [nan](Game& g) { g.bot.Position.x = nan; }},
        {"bot.Angles.y", [infinity](Game& g) { g.bot.Angles.y = infinity; }},
        {"bot.TargetYaw", [nan](Game& g) { g.bot.TargetYaw = nan; }},
        {"bot.WalkLimit", [nan](Game& g) { g.bot.WalkLimit = nan; }},
        {"bot.Walked", [nan](Game& g) { g.bot.Walked = nan; }},
        {"bot.Direction.z", [nan](Game& g) { g.bot.Direction.z = nan; }},
        {"bot.AnimTimer", [](Game& g) { g.bot.AnimTimer = 1e7f; }},
        {"bot.Timer", [nan](Game& g) { g.bot.Timer = nan; }},
        {"bot.HitTime", [nan](Game& g) { g.bot.HitTime = nan; }},
        {"level.Bounds.minX", [nan](Game& g) { g.level.Bounds.minX = nan; }},
        {"level.Bounds.maxX", [infinity](Game& g) { g.level.Bounds.maxX = infinity; }},
        {"level.Bounds.minZ", [nan](Game& g) { g.level.Bounds.minZ = nan; }},
        {"level.Bounds.maxZ", [nan](Game& g) { g.level.Bounds.maxZ = nan; }},
        {"level.Obstacles.y",
         [nan](Game& g) {
             // Appended behind the level's own obstacles with only y spoiled, so the check has to
             // reach the last element and look at each coordinate.
             g.level.Obstacles.push_back({0.0f, nan, 0.0f});
         }},
    };
    for (const Case& c : cases) {
        c.craft(game());
        // Saving has to write the bad value as it stands; an exception here would be outside the
        // try and end the test.
        const std::string crafted = replay::SaveStartState(game());
        // Clears the bad value out of the live game, so the crafted string is its only source when
        // it is read next.
        replay::RestoreStartState(game(), baseline);
        try {
            replay::RestoreStartState(game(), crafted);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.field << ": restored";
        } catch (const ReplayFileError& error) {
            // The prefix ties the match to the beginning of the field's name: the BulletCount case
            // looks for "the start state's weapon.BulletCount is 16".
            EXPECT_NE(std::string(error.what()).find(std::string("the start state's ") + c.field),
                      std::string::npos)
                << error.what();
        }
        // Whatever the refused restore left in the game is replaced here, so the next case again
        // differs from the baseline in its own field alone.
        replay::RestoreStartState(game(), baseline);
    }
}

}  // namespace
