// The whole program played with a gamepad alone, on the real platform: the
// start window (resolution by the d-pad, "ENTER" by A), the menu, a round
// (walk onto the weapon, aim with the right stick, fire with the trigger
// until the bot is fragged), Start to end the round, B to leave the
// highscore screen, the Options screen worked by the d-pad, A and B, and
// "Exit game" chosen by the d-pad and A. The program
// ends itself, so the path runs in a process of its own: a death test in
// gtest's "threadsafe" style, which starts the test program afresh. What
// the path reached goes to stderr, which the test matches.
#include <SDL.h>

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "DisplayFixture.h"
#include "TappedPlatform.h"
#include "VirtualPad.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "files/OptionsFile.h"
#include "game/Game.h"
#include "game/HighscoreTable.h"
#include "start/StartForm.h"
#include "tests/sdl/SdlTesting.h"

namespace {

namespace fs = std::filesystem;
using displaytest::VirtualPad;

constexpr double TICK_SECONDS = 0.005;
constexpr double PATH_DEADLINE_SECONDS = 50.0;
constexpr double TAP_SECONDS = 0.1;
// Ticks a press, a release or a pause lasts at least.
constexpr int SETTLE_TICKS = 3;
constexpr double PI = 3.14159265358979323846;

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void Note(const std::string& line) { std::cerr << "pad path: " << line << std::endl; }

// The game laid out in a scratch folder that goes when the process ends,
// however the program ends it. The settings say 640 x 480 and the name;
// the player stands two and a half units behind the weapon pickup, looking
// past it at the bot, which stands still for its first two seconds.
std::string CopyGame() {
    static fs::path folder;
    char pattern[] = "/tmp/tarvex-pad-path-XXXXXX";
    folder = mkdtemp(pattern);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    for (const char* content : {"Data", "Objects", "Textures", "Materials", "Sounds", "Start"}) {
        fs::copy(fs::path(TARVEX_GAME_DIR) / content, folder / content, fs::copy_options::recursive);
    }
    std::ofstream(folder / "Data" / "Setting.dat", std::ios::binary) << "0\r\n\"Pad\"\r\n";
    std::ofstream(folder / "Data" / "Startup.dat", std::ios::binary)
        << "11.5,0,12\r\n0,0\r\n11.5,1.2,14.5\r\n0,0\r\n11.5,0,24\r\n0,0\r\n";
    return folder.string();
}

// Plays the program from an FLTK timeout: the start window's loop runs it,
// and so does every pass of the menu and every frame of the round, which
// let FLTK handle its events. It sees the game through the game's state
// and touches only the pad. The play is a list of steps, each done when it
// says so; a press or a release is held for a few ticks, each tick in
// another pass of the game, so the game reads it however slowly it draws.
class PadPlayer {
public:
    PadPlayer(Game& game, const displaytest::TappedPlatform& tapped)
        : game(game), tapped(tapped), deadline(Seconds() + PATH_DEADLINE_SECONDS) {
        Script();
        stepStart = Seconds();
        Fl::add_timeout(TICK_SECONDS, OnTick, this);
    }

private:
    // A step is done when it returns true.
    using Step = std::function<bool()>;

    // Counted from now, not from when it was due, so that a slow pass of
    // the game runs one tick, not a burst of them.
    static void OnTick(void* player) {
        Fl::add_timeout(TICK_SECONDS, OnTick, player);
        static_cast<PadPlayer*>(player)->Tick();
    }

    void Tick() {
        if (Seconds() > deadline) {
            Note("gave up with " + std::to_string(steps.size()) + " steps left");
            std::_Exit(2);
        }
        ++stepTicks;
        if (!steps.empty() && steps.front()()) {
            steps.pop_front();
            stepTicks = 0;
            stepStart = Seconds();
        }
    }

    void Then(Step step) { steps.push_back(std::move(step)); }
    void Do(std::function<void()> action) {
        Then([action] {
            action();
            return true;
        });
    }
    void Until(std::function<bool()> condition) { Then(std::move(condition)); }
    void Pause(double seconds) {
        Then([this, seconds] { return stepTicks >= SETTLE_TICKS && Seconds() - stepStart >= seconds; });
    }
    void Tap(SDL_GameControllerButton button) {
        Do([this, button] { pad.Press(button); });
        Pause(TAP_SECONDS);
        Do([this, button] { pad.Release(button); });
        Pause(TAP_SECONDS);
    }

    void Script() {
        // The settings say 640 x 480, the first entry: down, down, up
        // leaves 800 x 600.
        Pause(0.4);
        Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
        // "ENTER" runs the whole game inside the start window's handler;
        // the ticks go on from the bring-up and the menu.
        Do([this] {
            Note("start window");
            pad.Press(SDL_CONTROLLER_BUTTON_A);
        });
        Pause(TAP_SECONDS);
        Do([this] { pad.Release(SDL_CONTROLLER_BUTTON_A); });
        Until([this] { return tapped.HasRenderer(); });
        // "ENTER" saved the resolution the d-pad chose.
        Do([this] {
            std::ifstream settings(game.Engine.SavePath("\\Data\\Setting.dat"));
            std::string index;
            std::getline(settings, index, '\r');
            Note("menu, settings saved with resolution " + index);
        });
        Pause(0.4);
        Tap(SDL_CONTROLLER_BUTTON_A);
        Until([] { return SDL_GetRelativeMouseMode() == SDL_TRUE; });
        Do([] { Note("round"); });
        Until([this] { return PlayRound(); });
        Tap(SDL_CONTROLLER_BUTTON_START);
        Do([] { Note("start pressed"); });
        Until([] { return SDL_GetRelativeMouseMode() == SDL_FALSE; });
        Do([this] {
            const HighscoreTable table = ReadHighscoreTable(game.Engine);
            Note("table " + table.HighscoreNames[0] + " " + std::to_string(table.HighscoreScores[0]));
        });
        Pause(0.5);
        Tap(SDL_CONTROLLER_BUTTON_B);
        Do([] { Note("highscore left"); });
        Pause(0.3);
        // Options, by the d-pad, A and B alone: the mouse a step faster,
        // the pad firing with the trigger only, B saving and leaving.
        for (int item = 0; item < 3; ++item) {
            Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        }
        Tap(SDL_CONTROLLER_BUTTON_A);
        Pause(0.3);
        for (int line = 0; line < static_cast<int>(Setting::Sensitivity) + 1; ++line) {
            Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        }
        Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        for (int line = static_cast<int>(Setting::Sensitivity); line < static_cast<int>(Setting::PadFire);
             ++line) {
            Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        }
        Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        Tap(SDL_CONTROLLER_BUTTON_B);
        Pause(0.3);
        Do([this] {
            const Options saved = ReadOptions(OptionsFilePath(), std::cerr);
            Note("options sensitivity " + saved.Text(Setting::Sensitivity) + ", pad fire " +
                 saved.Text(Setting::PadFire) + ", kept " + (saved == game.PlayerOptions() ? "yes" : "no"));
        });
        Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        Do([this] {
            Note("exit chosen");
            pad.Press(SDL_CONTROLLER_BUTTON_A);
        });
        Until([] { return false; });
    }

    // Walks forward onto the weapon, turns toward the bot with the right
    // stick, fires with the trigger until the bot falls, and takes the
    // screenshot a little later; done with the sticks and trigger let go.
    bool PlayRound() {
        const bool armed = game.weapon.State != WeaponState::None;
        pad.Stick(SDL_CONTROLLER_AXIS_LEFTY, armed ? 0 : -32768);
        AimAtTheBot();
        if (!fragged) {
            const bool canFire =
                game.weapon.State == WeaponState::Ready || game.weapon.State == WeaponState::Firing;
            pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, canFire ? 1.0 : 0.0);
            if (game.bot.State == BotState::Dying) {
                fragged = true;
                fragTime = Seconds();
                Note("frag " + game.round.MessageText + " at second " + std::to_string(game.round.Elapsed));
            }
            return false;
        }
        if (Seconds() - fragTime < 0.15) {
            return false;
        }
        SaveScreenshot();
        pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0);
        pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        return true;
    }

    // Yaw 0 looks along +z and grows to the left; the stick to the right
    // turns right.
    void AimAtTheBot() {
        const Vector3& from = game.player.Position;
        const Vector3& to = game.bot.Position;
        const double wanted = std::atan2(-(to.x - from.x), to.z - from.z);
        const double error = std::remainder(wanted - game.player.View.y, 2 * PI);
        const double tilt = std::abs(error) < 0.02 ? 0.0 : std::min(1.0, 0.4 + std::abs(error));
        pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, static_cast<int16_t>((error > 0 ? -tilt : tilt) * 32767));
    }

    void SaveScreenshot() {
        const sdlplatform::testing::SurfacePixels picture =
            sdlplatform::testing::ReadSurfacePixels(tapped.Visible());
        const char* wanted = std::getenv("TARVEX_PAD_SCREENSHOT");
        const fs::path file =
            wanted != nullptr ? fs::path(wanted) : fs::temp_directory_path() / "tarvex_pad_round.bmp";
        displaytest::WriteBitmap(file, picture.width, picture.height,
                                 [&](int32_t x, int32_t y) { return picture.At(x, y); });
        Note("screenshot " + std::to_string(picture.width) + "x" + std::to_string(picture.height));
    }

    Game& game;
    const displaytest::TappedPlatform& tapped;
    VirtualPad pad;
    const double deadline;
    std::deque<Step> steps;
    double stepStart = 0.0;
    int stepTicks = 0;
    bool fragged = false;
    double fragTime = 0.0;
};

// The program's own start-up (start/main.cpp) with the pad player beside
// it; ends the process.
void RunTheProgramWithThePadAlone() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string gameDir = CopyGame();
    auto platform = std::make_unique<displaytest::TappedPlatform>(CreateSdlPlatform(gameDir));
    Zi3v engine(*platform);
    Game game(engine);
    platform->Windows().SetQuitHandler([&engine] {
        engine.Shutdown();
        engine.Platform().Windows().EndProgram(3);
    });
    StartForm form(game, platform->ProgramDirectory());
    form.LoadAndShow();
    PadPlayer player(game, *platform);
    Fl::run();
    Note("the start window's loop ended");
    std::_Exit(4);
}

TEST(PadPathTest, TheWholeProgramIsPlayedWithAGamepadAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        RunTheProgramWithThePadAlone(), ::testing::ExitedWithCode(0),
        "pad path: start window.*pad path: menu, settings saved with resolution 1\n.*pad path: "
        "round.*pad path: frag BOT (FAST )?FRAG.*"
        "pad path: screenshot.*pad path: start pressed.*pad path: table Pad [1-9][0-9]*.*"
        "pad path: highscore left.*pad path: options sensitivity 1.1, pad fire righttrigger, kept yes.*"
        "pad path: exit chosen");
}

}  // namespace
