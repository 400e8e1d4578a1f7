// The frame loop of one game: timing, the updates of player, weapon and
// bot, the 3D scene and the text overlay.
#include "game/GameLoop.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/Bot.h"
#include "game/EjectedBullets.h"
#include "game/MouseLook.h"
#include "game/PadRumble.h"
#include "game/PlayerMovement.h"
#include "game/PlayerOptions.h"
#include "game/ShotEffects.h"
#include "game/TextLayout.h"
#include "game/TextScreen.h"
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
    int16_t minutes = 0;
    int16_t seconds = 0;
};

const Vector3 FORWARD = {0.0f, 0.0f, 1.0f};

// Each clock step stands on its own like every other statement of the
// frame: a clock that cannot be read this frame leaves Elapsed at its last
// value, while the frame count, the step, the countdown and the message
// timer still advance.
void AdvanceClock(Round& round, FrameContext& frame, platform::Clock& clock) {
    ++round.FrameNumber;
    SkipOnFailure([&] { round.Elapsed = ElapsedSeconds(frame.startTime, clock.SecondsSinceMidnight()); });
    SkipOnFailure([&] { round.FrameTime = round.Elapsed / static_cast<float>(round.FrameNumber); });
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
    EngineRenderer& renderer = engine.Renderer();
    SkipOnFailure([&] { renderer.BeginScene(); });
    SkipOnFailure([&] { renderer.Clear(platform::CLEAR_TARGET, CreateColorRGB(0, 0, 0), 0.0f); });
    SkipOnFailure([&] { renderer.Clear(platform::CLEAR_DEPTH, 0, 1.0f); });
    SkipOnFailure([&] { renderer.RenderObject(game.level.Landscape); });
    Weapon& weapon = game.weapon;
    if (weapon.State != WeaponState::None) {
        SkipOnFailure([&] { renderer.RenderObject(weapon.HeldMesh); });
    }
    for (int16_t bullet = 0; bullet < weapon.BulletCount && bullet < MAX_EJECTED_BULLETS; ++bullet) {
        SkipOnFailure([&] { renderer.RenderObject(weapon.BulletMeshes[static_cast<size_t>(bullet)]); });
    }
    if (PickupShown(weapon.PickupTimer)) {
        SkipOnFailure([&] { renderer.RenderObject(weapon.PickupMesh); });
    }
    SkipOnFailure([&] { renderer.RenderEffectObject(game.bot.Blood); });
    if (game.bot.Frame != nullptr) {
        SkipOnFailure([&] { renderer.RenderObject(*game.bot.Frame); });
    }
    SkipOnFailure([&] { renderer.EndScene(); });
}

// "Score: " and the integer part of the score, however far it has grown:
// only the value handed to the table is held to 16 bits. Adding 0 shows a
// score of -0 as 0.
std::string ScoreLine(float score) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(std::floor(score) + 0.0f));
    return std::string("Score: ") + digits;
}

void DrawOverlay(const Round& round, const Weapon& weapon, Zi3v& engine, const FrameContext& frame) {
    EngineScreen& screen = engine.Screen();
    const int16_t width = screen.Size().width;
    const int16_t height = screen.Size().height;
    constexpr ScreenSurface BACK = ScreenSurface::Back;
    SkipOnFailure([&] {
        screen.DrawText(BACK, 10, 10,
                        "Time: " + std::to_string(frame.minutes) + ":" + std::to_string(frame.seconds));
    });
    SkipOnFailure([&] { screen.DrawText(BACK, 10, 40, ScoreLine(round.Score)); });
    if (round.MessageVisible) {
        SkipOnFailure([&] {
            screen.DrawText(BACK, TextCenterX(engine, static_cast<int16_t>(round.MessageText.size())),
                            RoundToScreen(height / 2.0f - 200.0f), round.MessageText);
        });
    }
    if (weapon.State != WeaponState::None) {
        SkipOnFailure([&] {
            screen.DrawText(
                BACK, 10, 70,
                "Bullets: " + std::to_string(static_cast<int16_t>(std::floor(weapon.BulletsLeft))));
        });
        const int16_t centreX = RoundToScreen(width / 2.0f);
        const int16_t centreY = RoundToScreen(height / 2.0f);
        SkipOnFailure([&] {
            screen.DrawLine(BACK, centreX, centreY - CROSSHAIR_HALF, centreX, centreY + CROSSHAIR_HALF);
        });
        SkipOnFailure([&] {
            screen.DrawLine(BACK, centreX - CROSSHAIR_HALF, centreY, centreX + CROSSHAIR_HALF, centreY);
        });
    }
}

enum class FrameGoes { On, GameEnds, GameEndsWithEscapeDown };

// Runs the updates of one frame, or ends the game when the player did.
// What the weapon and the walk did is applied here, where it lands: the
// shot on the round and the bot, the step on the held weapon.
FrameGoes UpdateFrame(Game& game) {
    platform::WindowSystem& windows = game.Engine.Platform().Windows();
    Zi3v& engine = game.Engine;
    const Surroundings around = {game.level, game.bot};
    SkipOnFailure([&] { windows.ProcessEvents(); });
    // One step: a failure on the way gives up what follows it, so a flash
    // that fails gives up the whole shot.
    SkipOnFailure([&] {
        const WeaponOutcome outcome = UpdateWeapon(game.weapon, game.player, game.round, around, engine);
        if (ApplyShot(outcome, game.round, game.bot)) {
            RumbleForFrag(engine);
        }
        SettleWeapon(game.weapon, game.player, engine, outcome);
    });
    SkipOnFailure([&] { MoveEjectedBullets(game.weapon, game.round); });
    // A failing walk ends the game just as Escape does.
    WalkOutcome walk = {true, false, std::nullopt};
    SkipOnFailure([&] { walk = MovePlayer(game.player, game.round, around, engine); });
    if (walk.escaped) {
        return walk.escapeStillDown ? FrameGoes::GameEndsWithEscapeDown : FrameGoes::GameEnds;
    }
    if (walk.step) {
        CarryHeldWeapon(game.weapon, *walk.step);
    }
    SkipOnFailure([&] { ProcessMouse(game.player, game.weapon, engine); });
    SkipOnFailure([&] { SpinWeaponPickup(game.weapon, game.round); });
    SkipOnFailure(
        [&] { UpdateBot(game.bot, game.round, game.level, game.player, engine.Platform().Random()); });
    return FrameGoes::On;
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
    game.round.FrameNumber = 0;
    game.weapon.FlashStrength = FlashStrengthOf(game.PlayerOptions());
    RoundObserver* observer = game.Observer();
    if (observer != nullptr) {
        observer->RoundBegins(game);
    }
    SkipOnFailure([&] { frame.startTime = engine.Platform().GameClock().SecondsSinceMidnight(); });
    SkipOnFailure([&] { game.bot.Frame = BotKeyFrame(game.bot, 0); });
    SkipOnFailure([&] { engine.Platform().Windows().ProcessEvents(); });

    FrameGoes goes = FrameGoes::On;
    for (;;) {
        AdvanceClock(game.round, frame, engine.Platform().GameClock());
        game.player.LookDir = RotateVector(FORWARD, game.player.View);
        goes = UpdateFrame(game);
        if (goes != FrameGoes::On) {
            break;
        }
        SkipOnFailure([&] {
            Vector3 target;
            VectorAdd(target, game.player.Eye, game.player.LookDir);
            engine.Renderer().SetCamera(game.player.Eye, target);
        });
        DrawScene(game);
        DrawOverlay(game.round, game.weapon, engine, frame);
        SkipOnFailure([&] { engine.Screen().Flip(); });
        if (observer != nullptr) {
            observer->FrameEnds(game, game.round.FrameNumber);
        }
        if (game.round.Elapsed >= GAME_SECONDS) {
            break;
        }
    }
    const int16_t score = WholeScore(game.round.Score);
    if (observer != nullptr) {
        observer->RoundEnds(game, game.round.FrameNumber, score);
    }
    // A hold longer than a round records goes on outside the round.
    if (goes == FrameGoes::GameEndsWithEscapeDown) {
        SkipOnFailure([&] { WaitForEscapeUp(engine); });
    }
    return score;
}
