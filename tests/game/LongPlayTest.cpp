#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/LightSelection.h"
#include "game/HighscoreTable.h"
#include "support/GameTestEnvironment.h"
#include "support/HighscoreFiles.h"
#include "tests/game/MouseAim.h"
#include "tests/game/ScriptedPlayer.h"

// Two hundred rounds in a row through the menu on the shipped level, played
// by a scripted user who walks, turns and fires: no round may fail, the
// last round is lit as the first (the level's own lights and the round's
// muzzle flash shade, however many flashes earlier rounds left on), the
// heap does not grow from round to round, and the highscore file stays
// valid.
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
// One light slot a round and allocator noise; a leaked mesh or key frame
// would cost far more.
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

// One round of the scripted player: walks sideways onto the pickup, then
// keeps turning to the bot and fires in bursts, stepping forward now and
// then. Most rounds end by Escape soon after the first frag, pressed
// mid-burst as players do: the round's flash is left as the burst left it,
// often lit, and stays so through all later rounds. Every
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
    int Round() const { return round; }

    void PlayFrame(const Game& game, testplatform::TestWorld& world) {
        ++frame;
        ++framesPlayed;
        if (fragFrame < 0 && game.bot.State == BotState::Dying) {
            fragFrame = frame;
        }
        platform::MouseState mouse;
        const bool firingLastFrame = FireButtonDown(frame - 1);
        if (fragFrame >= 0 && frame > fragFrame + FRAMES_AFTER_FRAG && round % FULL_ROUND_EVERY != 0 &&
            firingLastFrame) {
            world.heldKeys = Keys({platform::KEY_ESCAPE});
        } else if (game.weapon.State == WeaponState::None) {
            world.heldKeys = Keys({KEY_LEFT});
        } else {
            world.heldKeys = frame % 8 == 0 ? Keys({KEY_UP}) : platform::KeyboardState{};
            mouse.x = gameplaytest::CountsToFace(game.player, game.bot.Position);
            mouse.buttons[0] = FireButtonDown(frame) ? 0x80 : 0;
        }
        world.mouseReads.push_back(mouse);
    }

    int framesPlayed = 0;

private:
    static bool FireButtonDown(int frame) { return frame % 5 < 3; }

    int round = 0;
    int frame = 0;
    int fragFrame = -1;
};

// What lights the frames of one round: in every frame the level's own
// lights should shade, and the round's muzzle flash whenever it is on.
class RoundLighting {
public:
    void Look(const Game& game, const testplatform::TestWorld& world) {
        ++frames;
        if (frames == 1) {
            enabledAtStart = static_cast<int>(std::count_if(world.lights.begin(), world.lights.end(),
                                                            [](const auto& slot) { return slot.enabled; }));
        }
        const std::vector<int32_t> shading = world.ShadingSlots();
        const auto Shades = [&](int32_t slot) {
            return std::find(shading.begin(), shading.end(), slot) != shading.end();
        };
        std::vector<int32_t> missing;
        for (int32_t slot = 0; slot < game.level.Landscape.LightCount(); ++slot) {
            if (!Shades(slot)) {
                missing.push_back(slot);
            }
        }
        const int32_t flash = game.weapon.FlashLight;
        if (world.lights.at(static_cast<size_t>(flash)).enabled) {
            ++flashFrames;
            if (!Shades(flash)) {
                missing.push_back(flash);
            }
        }
        if (!missing.empty() && darkFrames++ == 0) {
            firstDark = "frame " + std::to_string(frames) + ": slots " + Listed(missing) + " do not shade, " +
                        Listed(shading) + " do, of " + std::to_string(world.lights.size());
        }
    }

    int frames = 0;
    // Slots switched on as the round began: the level's, the round's flash
    // and the flashes earlier rounds left on.
    int enabledAtStart = 0;
    int flashFrames = 0;
    int darkFrames = 0;
    std::string firstDark;

private:
    static std::string Listed(const std::vector<int32_t>& slots) {
        std::string text;
        for (const int32_t slot : slots) {
            text += (text.empty() ? "" : " ") + std::to_string(slot);
        }
        return text;
    }
};

TEST(LongPlay, TwoHundredRoundsThroughTheMenuKeepLightingMemoryAndHighscoresInCheck) {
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
    player.MenuPresses.insert(player.MenuPresses.end(), {Keys({KEY_DOWN}), Keys({KEY_DOWN}), Keys({KEY_DOWN}),
                                                         Keys({KEY_DOWN}), Keys({KEY_RETURN})});
    RoundScript script;
    RoundLighting lastRound;
    player.DuringGame = [&](testplatform::TestWorld& fake) {
        if (script.Round() == ROUNDS) {
            lastRound.Look(*env.game, fake);
        }
        script.PlayFrame(*env.game, fake);
    };

    int pressesMade = 0;
    int roundsPlayed = 0;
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
    // What the player saw in the last round.
    EXPECT_EQ(env.game->level.Landscape.LightCount(), 5);
    EXPECT_GT(lastRound.enabledAtStart, platform::MAX_SHADING_LIGHTS)
        << "the rounds left too few flashes on to fill what a draw is shaded by";
    EXPECT_GT(lastRound.flashFrames, 0) << "the last round never lit its flash";
    EXPECT_EQ(lastRound.darkFrames, 0)
        << "of " << lastRound.frames << " frames of the last round; first " << lastRound.firstDark;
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
