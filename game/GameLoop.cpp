// The frame loop of one game: timing, the updates of player, weapon and
// bot, the 3D scene and the text overlay.
#include "game/GameLoop.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/Bot.h"
#include "game/PlayerMovement.h"
#include "game/TextLayout.h"
#include "game/Weapon.h"

namespace {

constexpr float GAME_SECONDS = 90.0f;
constexpr float SECONDS_PER_DAY = 86400.0f;
constexpr float MESSAGE_SECONDS = 2.0f;
constexpr int CROSSHAIR_HALF = 10;

// Values of one call of RunGame.
struct FrameContext {
    float startTime = 0.0f;
    int32_t frameNumber = 0;
    int16_t minutes = 0;
    int16_t seconds = 0;
    Vector3 lookDir;
    // The device takes its clear rectangles as a list; made once per game
    // so that a frame allocates nothing.
    std::vector<platform::Rect> clearRects;
};

const Vector3 FORWARD = {0.0f, 0.0f, 1.0f};
const Vector3 WEAPON_OFFSET = {1.1f, -0.9f, 1.3f};

void AdvanceClock(Game& game, FrameContext& frame) {
    ++frame.frameNumber;
    game.Elapsed = ElapsedSeconds(frame.startTime, game.Engine.DX().GameClock().SecondsSinceMidnight());
    game.FrameTime = game.Elapsed / static_cast<float>(frame.frameNumber);
    frame.minutes = static_cast<int16_t>(std::floor((GAME_SECONDS - game.Elapsed) / 60.0f));
    frame.seconds = static_cast<int16_t>(std::floor(GAME_SECONDS - game.Elapsed - 60.0f * frame.minutes) + 1.0f);
    game.MessageTimer += game.FrameTime;
    if (game.MessageTimer > MESSAGE_SECONDS) {
        game.MessageVisible = false;
    }
}

void DrawScene(Game& game, const FrameContext& frame) {
    Zi3v& engine = game.Engine;
    SkipOnFailure([&] { Required(engine.Device).BeginScene(); });
    SkipOnFailure([&] {
        Required(engine.Device).Clear(frame.clearRects, platform::CLEAR_TARGET, CreateColorRGB(0, 0, 0), 0.0f, 0);
    });
    SkipOnFailure([&] { Required(engine.Device).Clear(frame.clearRects, platform::CLEAR_ZBUFFER, 0, 1.0f, 0); });
    SkipOnFailure([&] { engine.RenderObject(game.Landscape); });
    if (game.WeaponState != WEAPON_NONE) {
        SkipOnFailure([&] { engine.RenderObject(game.HeldWeapon); });
    }
    for (int16_t bullet = 0; bullet < game.BulletCount && bullet < MAX_EJECTED_BULLETS; ++bullet) {
        SkipOnFailure([&] { engine.RenderObject(game.BulletObjects[static_cast<size_t>(bullet)]); });
    }
    if (game.PickupTimer >= 20.0f) {
        SkipOnFailure([&] { engine.RenderObject(game.WeaponPickup); });
    }
    SkipOnFailure([&] { engine.RenderEffectObject(game.BloodEffect); });
    if (game.BotFrame != nullptr) {
        SkipOnFailure([&] { engine.RenderObject(*game.BotFrame); });
    }
    SkipOnFailure([&] { Required(engine.Device).EndScene(); });
}

void DrawOverlay(Game& game, const FrameContext& frame) {
    Zi3v& engine = game.Engine;
    const int16_t width = engine.ScreenSize.width;
    const int16_t height = engine.ScreenSize.height;
    SkipOnFailure([&] {
        Required(engine.BackBuffer)
            .DrawText(10, 10, "Time: " + std::to_string(frame.minutes) + ":" + std::to_string(frame.seconds));
    });
    SkipOnFailure([&] {
        Required(engine.BackBuffer)
            .DrawText(10, 40, "Score: " + std::to_string(static_cast<int16_t>(std::floor(game.Score))));
    });
    if (game.MessageVisible) {
        SkipOnFailure([&] {
            Required(engine.BackBuffer)
                .DrawText(TextCenterX(engine, static_cast<int16_t>(game.MessageText.size())),
                          RoundToScreen(height / 2.0f - 200.0f), game.MessageText);
        });
    }
    if (game.WeaponState != WEAPON_NONE) {
        SkipOnFailure([&] {
            Required(engine.BackBuffer)
                .DrawText(10, 70, "Bullets: " + std::to_string(static_cast<int16_t>(std::floor(game.BulletsLeft))));
        });
        const int16_t centreX = RoundToScreen(width / 2.0f);
        const int16_t centreY = RoundToScreen(height / 2.0f);
        SkipOnFailure([&] {
            Required(engine.BackBuffer)
                .DrawLine(centreX, centreY - CROSSHAIR_HALF, centreX, centreY + CROSSHAIR_HALF);
        });
        SkipOnFailure([&] {
            Required(engine.BackBuffer)
                .DrawLine(centreX - CROSSHAIR_HALF, centreY, centreX + CROSSHAIR_HALF, centreY);
        });
    }
}

// Runs the updates of one frame; false when the player ended the game.
bool UpdateFrame(Game& game, const FrameContext& frame) {
    platform::WindowSystem& windows = game.Engine.DX().Windows();
    SkipOnFailure([&] { windows.ProcessEvents(); });
    SkipOnFailure([&] { UpdateWeapon(game, WEAPON_OFFSET, frame.lookDir, frame.frameNumber); });
    SkipOnFailure([&] { MoveEjectedBullets(game); });
    // A failing walk ends the game just as Escape does.
    bool escape = true;
    SkipOnFailure([&] { escape = MovePlayer(game, frame.lookDir); });
    if (escape) {
        return false;
    }
    SkipOnFailure([&] { ProcessMouse(game); });
    SkipOnFailure([&] { SpinWeaponPickup(game); });
    SkipOnFailure([&] { UpdateBot(game); });
    return true;
}

}  // namespace

float ElapsedSeconds(float start, float now) {
    if (start > now) {
        return now + SECONDS_PER_DAY - start;
    }
    return now - start;
}

int16_t RunGame(Game& game) {
    Zi3v& engine = game.Engine;
    FrameContext frame;
    frame.clearRects = {engine.ClearRect};
    SkipOnFailure([&] { frame.startTime = engine.DX().GameClock().SecondsSinceMidnight(); });
    SkipOnFailure([&] { game.BotFrame = game.BotAnimation.GetKeyFrameObj(0).get(); });
    SkipOnFailure([&] { engine.DX().Windows().ProcessEvents(); });

    for (;;) {
        SkipOnFailure([&] { AdvanceClock(game, frame); });
        frame.lookDir = RotateVector(FORWARD, game.ViewAngles);
        if (!UpdateFrame(game, frame)) {
            break;
        }
        SkipOnFailure([&] {
            Vector3 target;
            VectorAdd(target, game.EyePos, frame.lookDir);
            engine.SetCamera(game.EyePos, target);
        });
        DrawScene(game, frame);
        DrawOverlay(game, frame);
        SkipOnFailure([&] { Required(engine.Primary).Flip(); });
        if (game.Elapsed >= GAME_SECONDS) {
            break;
        }
    }
    return static_cast<int16_t>(std::floor(game.Score));
}
