// A later game looks as the first did: every mesh is loaded afresh and
// turned as at the first game, so the same play shows the same pictures.
// A mesh kept from the game before would show the turns that game gave it
// (the pickup's spin, the held weapon's quarter turn and view, the bot's
// heading) on top of the new ones.
//
// One draw differs by design: in the frame in which the weapon is taken it
// is drawn before it is first placed, where its mesh last stood (at the
// origin in the first game, where the game before left it in a later
// one). That draw is compared by its shape only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "GameplayLevel.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"

namespace {

using testplatform::Keys;

// What each frame drew, frame by frame, and the frame in which the weapon
// was taken, counted from 1.
struct Frames {
    std::vector<std::vector<testplatform::DrawCall>> drawn;
    int taken = 0;
};

constexpr int FRAMES = 8;

class LaterGamesTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;
    testplatform::TestWorld& world = env.World();

    void SetUp() override {
        gameplaytest::WriteMiniLevel(env.directory);
        // The player stands on the pickup, which lies turned; the bot
        // stands turned too, and every turn has a pitch as well as a yaw.
        gameplaytest::WriteStartup(env.directory, "8,0,9\n0.1,0.2\n8,1.2,9\n0.3,0.5\n11.5,0,24\n0.2,0.7\n");
    }

    // Loads and resets as the menu does, then plays FRAMES frames of 0.1
    // seconds: the pickup is taken in the second and the weapon raised
    // while the view turns; the bot stands through all of them.
    Frames PlayGame(bool firstGame) {
        LoadLevelObjects(game, firstGame);
        ResetGame(game);
        world.clockReads.clear();
        world.clockNow = 1000.0f;
        world.clockStep = 0.1f;
        world.mouseReads.clear();
        Frames frames;
        // Pending events are processed once before the first frame, then
        // at the start of each: at the start of frame k, frame k - 1 has
        // been drawn.
        int calls = 0;
        world.onProcessEvents = [&] {
            if (world.heldKeys[platform::KEY_ESCAPE] != 0) {
                world.heldKeys = Keys({});
                return;
            }
            const int call = calls++;
            if (call >= 2) {
                frames.drawn.push_back(world.draws);
                if (frames.taken == 0 && game.weapon.State != WeaponState::None) {
                    frames.taken = call - 1;
                }
            }
            world.draws.clear();
            if (call == FRAMES + 1) {
                world.heldKeys = Keys({platform::KEY_ESCAPE});
            } else if (call >= 1) {
                platform::MouseState turn;
                turn.x = 15;
                turn.y = -5;
                world.mouseReads.push_back(turn);
            }
        };
        RunGame(game);
        world.onProcessEvents = nullptr;
        return frames;
    }
};

// The same texture, cull mode and vertices; by shape only, the vertices
// are compared as they lie from the first one.
bool SameDraw(const testplatform::DrawCall& a, const testplatform::DrawCall& b, bool shapeOnly) {
    if (a.texture != b.texture || a.cull != b.cull || a.vertices.size() != b.vertices.size()) {
        return false;
    }
    const Vertex origin{};
    const Vertex& a0 = shapeOnly ? a.vertices.front() : origin;
    const Vertex& b0 = shapeOnly ? b.vertices.front() : origin;
    for (size_t v = 0; v < a.vertices.size(); ++v) {
        const Vertex& p = a.vertices[v];
        const Vertex& q = b.vertices[v];
        if (std::fabs((p.x - a0.x) - (q.x - b0.x)) > 1e-4f ||
            std::fabs((p.y - a0.y) - (q.y - b0.y)) > 1e-4f ||
            std::fabs((p.z - a0.z) - (q.z - b0.z)) > 1e-4f) {
            return false;
        }
    }
    return true;
}

TEST_F(LaterGamesTest, SecondAndThirdGamesShowWhatTheFirstShowed) {
    const Frames first = PlayGame(true);
    ASSERT_EQ(first.drawn.size(), static_cast<size_t>(FRAMES));
    // The pickup lies there until the weapon is taken in the second frame,
    // and the weapon is held from then on: both are among the draws.
    ASSERT_EQ(first.taken, 2) << "the weapon was not taken in the second frame";

    for (const int later : {2, 3}) {
        const Frames again = PlayGame(false);
        ASSERT_EQ(again.drawn.size(), first.drawn.size()) << "game " << later;
        ASSERT_EQ(again.taken, first.taken) << "game " << later;
        for (size_t frame = 0; frame < first.drawn.size(); ++frame) {
            const auto& before = first.drawn[frame];
            const auto& now = again.drawn[frame];
            ASSERT_EQ(now.size(), before.size()) << "game " << later << ", frame " << frame + 1;
            for (size_t draw = 0; draw < before.size(); ++draw) {
                // The held weapon is drawn right after the landscape.
                const bool unplacedWeapon = static_cast<int>(frame) + 1 == first.taken && draw == 1;
                EXPECT_TRUE(SameDraw(now[draw], before[draw], unplacedWeapon))
                    << "game " << later << ", frame " << frame + 1 << ": draw " << draw << " ("
                    << before[draw].vertices.size() << " vertices) differs from the first game's";
            }
        }
    }
}

}  // namespace
