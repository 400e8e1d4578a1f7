#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "game/HighscoreTable.h"
#include "support/GameTestEnvironment.h"
#include "support/HighscoreFiles.h"
#include "tests/game/ScriptedPlayer.h"

// Two hundred rounds in a row through the menu on the shipped level, played
// by a scripted user who walks, turns and fires: no round may fail, each
// takes exactly one more light slot (the muzzle flash), the heap does not
// grow from round to round, and the highscore file stays valid.
namespace {

using platform::KEY_DOWN;
using platform::KEY_LEFT;
using platform::KEY_RETURN;
using platform::KEY_UP;
using testplatform::Keys;

constexpr int ROUNDS = 200;
// The heap is compared from this round on, when every lazily built table
// and log has taken its size.
constexpr int SETTLED_ROUND = 10;
// One light slot a round (a map node each in the in-memory device) and
// allocator noise; a leaked mesh or key frame would cost far more.
constexpr size_t HEAP_SLACK_BYTES = 128 * 1024;

size_t HeapInUse() { return mallinfo2().uordblks; }

// A valid file whose scores stand in order: the rounds start from no file,
// so every entry was made by the game.
bool HighscoreTableIsValid(const Zi3v& engine, const std::filesystem::path& file, std::string& why) {
    why = HighscoreFileProblem(file);
    if (!why.empty()) {
        return false;
    }
    const HighscoreTable table = ReadHighscoreTable(engine);
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        if (entry > 0 && table.HighscoreScores[entry] > table.HighscoreScores[entry - 1]) {
            why = "entry " + std::to_string(entry) + " scores above the one before";
            return false;
        }
    }
    return true;
}

// Mouse counts that turn the view to face the point.
int32_t CountsToFace(const Game& game, const Vector3& point) {
    const float wanted = std::atan2(-(point.x - game.player.Eye.x), point.z - game.player.Eye.z);
    return static_cast<int32_t>(std::lround((game.player.View.y - wanted) / (6.283f / 1024.0f)));
}

// One round of the scripted player: walks sideways onto the pickup, then
// keeps turning to the bot and fires in bursts, stepping forward now and
// then. Most rounds end by Escape soon after the first frag; every
// FULL_ROUND_EVERY-th round is played until the clock ends it.
class RoundScript {
public:
    static constexpr int FULL_ROUND_EVERY = 25;
    static constexpr int FRAMES_AFTER_FRAG = 10;

    void NextRound() {
        ++round;
        frame = 0;
        fragFrame = -1;
    }

    void PlayFrame(const Game& game, testplatform::TestWorld& world) {
        ++frame;
        ++framesPlayed;
        if (fragFrame < 0 && game.bot.State == BotState::Dying) {
            fragFrame = frame;
        }
        platform::MouseState mouse;
        if (fragFrame >= 0 && frame > fragFrame + FRAMES_AFTER_FRAG && round % FULL_ROUND_EVERY != 0) {
            world.heldKeys = Keys({platform::KEY_ESCAPE});
        } else if (game.weapon.State == WeaponState::None) {
            world.heldKeys = Keys({KEY_LEFT});
        } else {
            world.heldKeys = frame % 8 == 0 ? Keys({KEY_UP}) : platform::KeyboardState{};
            mouse.x = CountsToFace(game, game.bot.Position);
            mouse.buttons[0] = frame % 5 < 3 ? 0x80 : 0;
        }
        world.mouseReads.push_back(mouse);
    }

    int framesPlayed = 0;

private:
    int round = 0;
    int frame = 0;
    int fragFrame = -1;
};

TEST(LongPlay, TwoHundredRoundsThroughTheMenuKeepSlotsMemoryAndHighscoresInCheck) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator keeps no mallinfo2 figures";
#endif
    if (!ShippedAssetsExist()) {
        GTEST_SKIP() << "no shipped assets in " << TARVEX_ASSETS_DIR;
    }
    GameTestEnvironment env(true);
    testplatform::TestWorld& world = env.World();
    // Ten frames a second; the clock is read once a frame.
    world.clockNow = 3600.0f;
    world.clockStep = 0.1f;

    ScriptedPlayer player(*env.game, world);
    for (int round = 0; round < ROUNDS; ++round) {
        player.MenuPresses.push_back(Keys({KEY_RETURN}));
    }
    player.MenuPresses.insert(player.MenuPresses.end(),
                              {Keys({KEY_DOWN}), Keys({KEY_DOWN}), Keys({KEY_DOWN}), Keys({KEY_RETURN})});
    RoundScript script;
    player.DuringGame = [&](testplatform::TestWorld& fake) { script.PlayFrame(*env.game, fake); };

    int pressesMade = 0;
    int roundsPlayed = 0;
    int16_t lightsAfterFirstRound = 0;
    size_t settledHeap = 0;
    size_t lastHeap = 0;
    player.BeforeMenuPress = [&] {
        // The first ROUNDS presses each start a round, so the presses from
        // the second to the one after the last round each follow one.
        ++pressesMade;
        script.NextRound();
        if (pressesMade == 1 || pressesMade > ROUNDS + 1) {
            return;
        }
        ++roundsPlayed;
        if (roundsPlayed == 1) {
            lightsAfterFirstRound = env.engine.Renderer().LightsInUse();
        }
        EXPECT_EQ(env.engine.Renderer().LightsInUse(), lightsAfterFirstRound + roundsPlayed - 1)
            << "round " << roundsPlayed;
        std::string why;
        EXPECT_TRUE(HighscoreTableIsValid(env.engine, env.directory.Path() / "Data" / "Highscore.dat", why))
            << "round " << roundsPlayed << ": " << why;
        lastHeap = HeapInUse();
        if (roundsPlayed == SETTLED_ROUND) {
            settledHeap = lastHeap;
        }
    };

    EXPECT_EQ(player.Run("Ann"), 0);
    EXPECT_EQ(roundsPlayed, ROUNDS);
    EXPECT_TRUE(world.messageBoxes.empty());
    ::testing::Test::RecordProperty("frames_played", script.framesPlayed);
    ::testing::Test::RecordProperty("heap_growth_bytes", std::to_string(static_cast<long long>(lastHeap) -
                                                                        static_cast<long long>(settledHeap)));
    EXPECT_LT(lastHeap, settledHeap + HEAP_SLACK_BYTES)
        << "the heap grew by " << (lastHeap - settledHeap) << " bytes from round " << SETTLED_ROUND << " to "
        << ROUNDS;
    EXPECT_EQ(HighscoreFileProblem(env.directory.Path() / "Data" / "Highscore.dat"), "");
    // The rounds were played for real: the bot was fragged in each, so
    // every entry holds a frag's points.
    const HighscoreTable table = ReadHighscoreTable(env.engine);
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        EXPECT_GE(table.HighscoreScores[entry], 100) << "entry " << entry;
    }
}

}  // namespace
