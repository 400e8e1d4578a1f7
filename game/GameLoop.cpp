// The frame loop of one game: timing, the updates of player, weapon and
// bot, the 3D scene and the text overlay.
#include "game/GameLoop.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/Bot.h"
#include "game/EjectedBullets.h"
#include "game/PlayerMovement.h"
#include "game/TextLayout.h"
#include "game/Weapon.h"
#include "game/WeaponPickup.h"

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
};

const Vector3 FORWARD = {0.0f, 0.0f, 1.0f};
const Vector3 WEAPON_OFFSET = {1.1f, -0.9f, 1.3f};

// Each clock step stands on its own like every other statement of the
// frame: a clock that cannot be read this frame leaves Elapsed at its last
// value, while the frame count, the step, the countdown and the message
// timer still advance.
void AdvanceClock(Round& round, FrameContext& frame, platform::Clock& clock) {
    ++frame.frameNumber;
    SkipOnFailure([&] { round.Elapsed = ElapsedSeconds(frame.startTime, clock.SecondsSinceMidnight()); });
    SkipOnFailure([&] { round.FrameTime = round.Elapsed / static_cast<float>(frame.frameNumber); });
    SkipOnFailure([&] {
        frame.minutes = static_cast<int16_t>(std::floor((GAME_SECONDS - round.Elapsed) / 60.0f));
        frame.seconds =
            static_cast<int16_t>(std::floor(GAME_SECONDS - round.Elapsed - 60.0f * frame.minutes) + 1.0f);
    });
    SkipOnFailure([&] {
        round.MessageTimer += round.FrameTime;
        if (round.MessageTimer > MESSAGE_SECONDS) {
            round.MessageVisible = false;
        }
    });
}

void DrawScene(Game& game) {
    Zi3v& engine = game.Engine;
    SkipOnFailure([&] { Required(engine.Renderer).BeginScene(); });
    SkipOnFailure([&] {
        Required(engine.Renderer)
            .Clear(engine.ClearRect, platform::CLEAR_TARGET, CreateColorRGB(0, 0, 0), 0.0f);
    });
    SkipOnFailure([&] { Required(engine.Renderer).Clear(engine.ClearRect, platform::CLEAR_DEPTH, 0, 1.0f); });
    SkipOnFailure([&] { engine.RenderObject(game.level.Landscape); });
    Weapon& weapon = game.weapon;
    if (weapon.State != WeaponState::None) {
        SkipOnFailure([&] { engine.RenderObject(weapon.HeldMesh); });
    }
    for (int16_t bullet = 0; bullet < weapon.BulletCount && bullet < MAX_EJECTED_BULLETS; ++bullet) {
        SkipOnFailure([&] { engine.RenderObject(weapon.BulletMeshes[static_cast<size_t>(bullet)]); });
    }
    if (weapon.PickupTimer >= 20.0f) {
        SkipOnFailure([&] { engine.RenderObject(weapon.PickupMesh); });
    }
    SkipOnFailure([&] { engine.RenderEffectObject(game.bot.Blood); });
    if (game.bot.Frame != nullptr) {
        SkipOnFailure([&] { engine.RenderObject(*game.bot.Frame); });
    }
    SkipOnFailure([&] { Required(engine.Renderer).EndScene(); });
}

void DrawOverlay(const Round& round, const Weapon& weapon, Zi3v& engine, const FrameContext& frame) {
    const int16_t width = engine.ScreenSize.width;
    const int16_t height = engine.ScreenSize.height;
    SkipOnFailure([&] {
        Required(engine.BackBuffer)
            .DrawText(10, 10, "Time: " + std::to_string(frame.minutes) + ":" + std::to_string(frame.seconds));
    });
    SkipOnFailure([&] {
        Required(engine.BackBuffer).DrawText(10, 40, "Score: " + std::to_string(WholeScore(round.Score)));
    });
    if (round.MessageVisible) {
        SkipOnFailure([&] {
            Required(engine.BackBuffer)
                .DrawText(TextCenterX(engine, static_cast<int16_t>(round.MessageText.size())),
                          RoundToScreen(height / 2.0f - 200.0f), round.MessageText);
        });
    }
    if (weapon.State != WeaponState::None) {
        SkipOnFailure([&] {
            Required(engine.BackBuffer)
                .DrawText(10, 70,
                          "Bullets: " + std::to_string(static_cast<int16_t>(std::floor(weapon.BulletsLeft))));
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
    platform::WindowSystem& windows = game.Engine.Platform().Windows();
    Zi3v& engine = game.Engine;
    SkipOnFailure([&] { windows.ProcessEvents(); });
    SkipOnFailure([&] {
        UpdateWeapon(game.weapon, game.player, game.bot, game.round, game.level, engine, WEAPON_OFFSET,
                     frame.lookDir, frame.frameNumber);
    });
    SkipOnFailure([&] { MoveEjectedBullets(game.weapon, game.round); });
    // A failing walk ends the game just as Escape does.
    bool escape = true;
    SkipOnFailure([&] {
        escape =
            MovePlayer(game.player, game.weapon, game.round, game.level, game.bot, engine, frame.lookDir);
    });
    if (escape) {
        return false;
    }
    SkipOnFailure([&] { ProcessMouse(game.player, game.weapon, engine); });
    SkipOnFailure([&] { SpinWeaponPickup(game.weapon, game.round); });
    SkipOnFailure(
        [&] { UpdateBot(game.bot, game.round, game.level, game.player, engine.Platform().Random()); });
    return true;
}

}  // namespace

float ElapsedSeconds(float start, float now) {
    if (start > now) {
        return now + SECONDS_PER_DAY - start;
    }
    return now - start;
}

// The score is not reset when a damaged level data file stops the reset,
// so it can grow across games beyond what 16 bits hold; it stops at their
// limits instead of wrapping or worse.
int16_t WholeScore(float score) {
    const float whole = std::floor(score);
    if (whole >= static_cast<float>(INT16_MAX)) {
        return INT16_MAX;
    }
    if (whole <= static_cast<float>(INT16_MIN)) {
        return INT16_MIN;
    }
    return static_cast<int16_t>(whole);
}

int16_t RunGame(Game& game) {
    Zi3v& engine = game.Engine;
    FrameContext frame;
    RoundObserver* observer = game.Observer();
    if (observer != nullptr) {
        observer->RoundBegins(game);
    }
    SkipOnFailure([&] { frame.startTime = engine.Platform().GameClock().SecondsSinceMidnight(); });
    SkipOnFailure([&] { game.bot.Frame = BotKeyFrame(game.bot, 0); });
    SkipOnFailure([&] { engine.Platform().Windows().ProcessEvents(); });

    for (;;) {
        AdvanceClock(game.round, frame, engine.Platform().GameClock());
        frame.lookDir = RotateVector(FORWARD, game.player.View);
        if (!UpdateFrame(game, frame)) {
            break;
        }
        SkipOnFailure([&] {
            Vector3 target;
            VectorAdd(target, game.player.Eye, frame.lookDir);
            engine.SetCamera(game.player.Eye, target);
        });
        DrawScene(game);
        DrawOverlay(game.round, game.weapon, engine, frame);
        SkipOnFailure([&] { Required(engine.Primary).Flip(); });
        if (observer != nullptr) {
            observer->FrameEnds(game, frame.frameNumber);
        }
        if (game.round.Elapsed >= GAME_SECONDS) {
            break;
        }
    }
    const int16_t score = WholeScore(game.round.Score);
    if (observer != nullptr) {
        observer->RoundEnds(game, frame.frameNumber, score);
    }
    return score;
}
