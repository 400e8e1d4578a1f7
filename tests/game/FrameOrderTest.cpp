#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameplayLevel.h"
#include "game/GameLoop.h"

namespace {

using platform::KEY_ESCAPE;
using testplatform::Keys;

const platform::KeyboardState NONE = Keys({});
const platform::KeyboardState ESCAPE = Keys({KEY_ESCAPE});

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool SamePlaces(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const Vertex& p, const Vertex& q) {
               return std::fabs(p.x - q.x) < 1e-4f && std::fabs(p.y - q.y) < 1e-4f &&
                      std::fabs(p.z - q.z) < 1e-4f;
           });
}

// The mini level with the player at (20, 0, 20) looking along +z, the
// pickup out of his reach and the bot lying dead far off, where its frame
// stays as the loop set it.
class FrameOrderTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
    Game& game = *env.game;
    testplatform::TestWorld& world = env.World();

    void SetUp() override {
        gameplaytest::LoadMiniLevel(env);
        game.player.Position = {20, 0, 20};
        game.player.Eye = {20, 2.8f, 20};
        game.weapon.PickupPos = {40, 1, 40};
        game.weapon.PickupMesh.MoveTo(game.weapon.PickupPos);
        game.weapon.PickupTimer = 0.0f;
        game.bot.State = BotState::Dead;
        game.bot.Timer = 0.0f;
        game.bot.Position = {50, 0, 50};
        game.bot.Animation.MoveTo(game.bot.Position);
    }

    // Bullets 0 to count - 1, each at a place of its own above the floor.
    void PlaceBullets(int16_t count) {
        game.weapon.BulletCount = count;
        for (int16_t bullet = 0; bullet < count; ++bullet) {
            const auto slot = static_cast<size_t>(bullet);
            game.weapon.BulletMeshes[slot].MoveTo({30.0f + bullet, 10.0f, 30.0f});
            game.weapon.BulletMotion[slot] = {};
        }
    }

    // Two frames with the clock standing still, so nothing moves: the first
    // is drawn, the second ends the game with Escape at the movement step.
    void RunOneStillFrame() {
        world.keyboardReads = {NONE, ESCAPE, NONE};
        RunGame(game);
    }

    // The name of the game's mesh whose world vertices were drawn.
    std::string MeshName(const testplatform::DrawCall& draw) const {
        std::vector<std::pair<std::string, const Zi3vObject*>> meshes = {
            {"Landscape", &game.level.Landscape},
            {"HeldWeapon", &game.weapon.HeldMesh},
            {"Pickup", &game.weapon.PickupMesh},
        };
        for (size_t bullet = 0; bullet < game.weapon.BulletMeshes.size(); ++bullet) {
            meshes.emplace_back("Bullet " + std::to_string(bullet), &game.weapon.BulletMeshes[bullet]);
        }
        if (game.bot.Frame != nullptr) {
            meshes.emplace_back("Bot", game.bot.Frame);
        }
        std::vector<Vertex> vertices;
        for (const auto& [name, mesh] : meshes) {
            mesh->CopyRenderVertexWorld(vertices);
            if (SamePlaces(vertices, draw.vertices)) {
                return name;
            }
        }
        return "an unknown mesh";
    }

    // What the last drawn scene held, in order; the blood pool is named by
    // its texture, since an empty pool draws no triangles.
    std::vector<std::string> LastDrawList() const {
        const auto& calls = world.calls;
        const auto lastBegin = std::find(calls.rbegin(), calls.rend(), "Renderer.BeginScene");
        if (lastBegin == calls.rend()) {
            return {};
        }
        const auto begin = lastBegin.base() - 1;
        size_t draw = static_cast<size_t>(std::count_if(calls.begin(), begin, [](const std::string& call) {
            return StartsWith(call, "Renderer.DrawTriangles");
        }));
        std::vector<std::string> list;
        for (auto call = begin; call != calls.end() && *call != "Renderer.EndScene"; ++call) {
            if (*call == "Renderer.SetTexture(Blood.bmp)") {
                list.push_back("Blood");
            } else if (StartsWith(*call, "Renderer.DrawTriangles")) {
                const testplatform::DrawCall& drawn = world.draws.at(draw++);
                if (drawn.texture != "Blood.bmp") {
                    list.push_back(MeshName(drawn));
                }
            }
        }
        return list;
    }
};

struct DrawCase {
    const char* name;
    WeaponState weapon;
    float pickupTimer;
    int16_t bullets;
    bool bot;
    std::vector<std::string> drawn;
};

class DrawListTest : public FrameOrderTest, public ::testing::WithParamInterface<DrawCase> {};

// The landscape, the held weapon while one is held, the bullets in index
// order, the pickup once its timer reaches 20, the blood and the bot when
// there is one.
TEST_P(DrawListTest, MeshesInOrderAndOnlyUnderTheirConditions) {
    const DrawCase& c = GetParam();
    game.weapon.State = c.weapon;
    game.weapon.BulletsLeft = 50;
    game.weapon.PickupTimer = c.pickupTimer;
    PlaceBullets(c.bullets);
    if (!c.bot) {
        // The loop sets the bot's frame before the first frame; take it away
        // again before that frame draws.
        world.onProcessEvents = [&] { game.bot.Frame = nullptr; };
    }
    RunOneStillFrame();
    EXPECT_EQ(LastDrawList(), c.drawn);
    EXPECT_EQ(world.flips, 1);
}

std::vector<std::string> Bullets(int count) {
    std::vector<std::string> names;
    for (int bullet = 0; bullet < count; ++bullet) {
        names.push_back("Bullet " + std::to_string(bullet));
    }
    return names;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DrawListTest,
    ::testing::Values(
        DrawCase{"NothingHeld", WeaponState::None, 0.0f, 0, true, {"Landscape", "Blood", "Bot"}},
        DrawCase{"PickupNotYetDue", WeaponState::None, 19.99f, 0, true, {"Landscape", "Blood", "Bot"}},
        DrawCase{"PickupDue", WeaponState::None, 20.0f, 0, true, {"Landscape", "Pickup", "Blood", "Bot"}},
        DrawCase{"HeldWhileRaising",
                 WeaponState::Raising,
                 0.0f,
                 0,
                 true,
                 {"Landscape", "HeldWeapon", "Blood", "Bot"}},
        DrawCase{"HeldWithBullets", WeaponState::Ready, 0.0f, 3, true,
                 Concat({{"Landscape", "HeldWeapon"}, Bullets(3), {"Blood", "Bot"}})},
        DrawCase{
            "Everything", WeaponState::Ready, 25.0f, MAX_EJECTED_BULLETS, true,
            Concat({{"Landscape", "HeldWeapon"}, Bullets(MAX_EJECTED_BULLETS), {"Pickup", "Blood", "Bot"}})},
        DrawCase{"NoBot", WeaponState::None, 0.0f, 1, false, {"Landscape", "Bullet 0", "Blood"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The steps of a frame in their order, read from the call log. Updates
// that make no platform call of their own show as a mark where the value
// they advance has changed by the next logged call.
TEST_F(FrameOrderTest, UpdatesRunInTheirOrderBeforeTheSceneAndTheOverlay) {
    // Lowering stops the shot sound, which marks the weapon's update.
    game.weapon.State = WeaponState::Lowering;
    game.weapon.Timer = 0.0f;
    PlaceBullets(1);
    world.clockReads = {0.0f, 0.1f};

    struct Watch {
        const char* mark;
        std::function<float()> value;
        float last;
    };
    std::vector<Watch> watches = {
        {"<bullets moved>", [&] { return game.weapon.BulletMeshes[0].GetPosition().y; }, 0.0f},
        {"<pickup spun>", [&] { return game.weapon.PickupTimer; }, 0.0f},
        {"<bot updated>", [&] { return game.bot.Timer; }, 0.0f},
    };
    for (Watch& watch : watches) {
        watch.last = watch.value();
    }
    const std::vector<std::string> shown = {"Clock.SecondsSinceMidnight",
                                            "Windows.ProcessEvents",
                                            "SoundEffect.Stop(Shoot.wav)",
                                            "Keyboard.Read",
                                            "Mouse.Read",
                                            "Renderer.SetTransform(View)",
                                            "Renderer.BeginScene",
                                            "Renderer.Clear",
                                            "Renderer.EndScene",
                                            "Surface.DrawText(BackBuffer)",
                                            "Surface.DrawLine(BackBuffer)",
                                            "Surface.Flip(Primary)"};
    std::vector<std::string> sequence;
    world.onCall = [&](const std::string& call) {
        for (Watch& watch : watches) {
            const float now = watch.value();
            if (now != watch.last) {
                sequence.push_back(watch.mark);
                watch.last = now;
            }
        }
        for (const std::string& step : shown) {
            if (StartsWith(call, step)) {
                sequence.push_back(step == "Renderer.Clear" ? call.substr(0, call.find(',')) : step);
            }
        }
    };
    RunOneStillFrame();
    world.onCall = nullptr;

    const std::vector<std::string> expected = {
        // Before the first frame: the start time, then pending events.
        "Clock.SecondsSinceMidnight", "Windows.ProcessEvents",
        // Frame 1.
        "Clock.SecondsSinceMidnight", "Windows.ProcessEvents", "SoundEffect.Stop(Shoot.wav)",
        "<bullets moved>", "Keyboard.Read", "Mouse.Read", "<pickup spun>", "<bot updated>",
        "Renderer.SetTransform(View)", "Renderer.BeginScene", "Renderer.Clear(1", "Renderer.Clear(2",
        "Renderer.EndScene",
        // Time, score, the welcome message and the bullets; the crosshair.
        "Surface.DrawText(BackBuffer)", "Surface.DrawText(BackBuffer)", "Surface.DrawText(BackBuffer)",
        "Surface.DrawText(BackBuffer)", "Surface.DrawLine(BackBuffer)", "Surface.DrawLine(BackBuffer)",
        "Surface.Flip(Primary)",
        // Frame 2 ends at the movement step: Escape is held, then let go.
        "Clock.SecondsSinceMidnight", "Windows.ProcessEvents", "SoundEffect.Stop(Shoot.wav)",
        "<bullets moved>", "Keyboard.Read", "Windows.ProcessEvents", "Keyboard.Read"};
    EXPECT_EQ(sequence, expected);
}

// A press seen by the mouse step of one frame pulls the trigger there (the
// shot sound starts), and the weapon step of the next frame fires: the
// muzzle flash is lit and the shot costs score.
TEST_F(FrameOrderTest, FirstShotComesOneFrameAfterThePress) {
    game.weapon.State = WeaponState::Ready;
    game.weapon.BulletsLeft = 50;
    game.round.Score = 100;
    world.clockReads = {0.0f, 0.01f, 0.02f, 90.0f};
    platform::MouseState press;
    press.buttons[0] = 0x80;
    world.mouseReads = {press};

    int frame = -1;
    int triggerFrame = 0;
    int flashFrame = 0;
    int drainFrame = 0;
    const std::string flashLight = "Renderer.SetLight(" + std::to_string(game.weapon.FlashLight) + ")";
    world.onProcessEvents = [&] { ++frame; };
    world.onCall = [&](const std::string& call) {
        if (call == "SoundEffect.PlayLooping(Shoot.wav)" && triggerFrame == 0) {
            triggerFrame = frame;
        }
        if (call == flashLight && flashFrame == 0) {
            flashFrame = frame;
        }
        if (game.round.Score != 100.0f && drainFrame == 0) {
            drainFrame = frame;
        }
    };
    RunGame(game);
    world.onCall = nullptr;

    EXPECT_EQ(triggerFrame, 1);
    EXPECT_EQ(flashFrame, 2);
    EXPECT_EQ(drainFrame, 2);
}

struct EndCase {
    const char* name;
    // Sets up how the second frame's movement step ends the game.
    std::function<void(testplatform::TestWorld&)> end;
};

class GameEndTest : public FrameOrderTest, public ::testing::WithParamInterface<EndCase> {};

// A movement step that fails ends the game just as Escape does: nothing
// after it runs in that frame, the frame is not shown, and the score is
// returned as it stands.
TEST_P(GameEndTest, MovementEndsTheGameAtOnce) {
    game.round.Score = 42.5f;
    world.clockReads = {0.0f, 1.0f, 2.0f};
    int frame = -1;
    world.onProcessEvents = [&] {
        if (++frame == 2) {
            GetParam().end(world);
        }
    };
    EXPECT_EQ(RunGame(game), 42);
    EXPECT_EQ(world.flips, 1);
    EXPECT_EQ(world.CountCalls("Mouse.Read"), 1);
    EXPECT_EQ(world.CountCalls("Renderer.BeginScene"), 1);
    EXPECT_EQ(world.CountCalls("Renderer.SetTransform(View)"), 1);
    EXPECT_EQ(world.calls.back().rfind("Keyboard.Read", 0), 0u) << world.calls.back();
}

INSTANTIATE_TEST_SUITE_P(Ends, GameEndTest,
                         ::testing::Values(EndCase{"Escape",
                                                   [](testplatform::TestWorld& world) {
                                                       world.keyboardReads = {ESCAPE, NONE};
                                                   }},
                                           EndCase{"FailingMovement",
                                                   [](testplatform::TestWorld& world) {
                                                       world.failures["Keyboard.Read"] = 1;
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
