// Gamepads on the real platform: a virtual pad in the process, read through
// the keyboard and mouse the game polls, the start window's presses, the
// rumble and the message box.
#include <SDL.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "VirtualPad.h"
#include "engine/platform/sdl/PadFolding.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {

using displaytest::VirtualPad;
using namespace platform;

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

int16_t AxisShare(double share) { return static_cast<int16_t>(std::lround(share * 32767.0)); }

// The devices as the game has them in the menu: the keyboard open, the
// mouse open but captured only during a round.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform = CreateSdlPlatform(".");
        input = platform->OpenInput();
        keyboard = input->OpenKeyboard();
        mouse = input->OpenMouse();
    }

    KeyboardState ReadKeys() {
        KeyboardState keys{};
        keyboard->Read(keys);
        return keys;
    }

    MouseState ReadMouse() {
        MouseState state;
        mouse->Read(state);
        return state;
    }

    // The keys among those the game reads that are down.
    std::vector<int> GameKeysDown() {
        const KeyboardState keys = ReadKeys();
        std::vector<int> down;
        for (const int key : {KEY_ESCAPE, KEY_RETURN, KEY_UP, KEY_LEFT, KEY_RIGHT, KEY_DOWN}) {
            if (keys[key] != 0) {
                down.push_back(key);
            }
        }
        return down;
    }

    bool Firing() { return ReadMouse().buttons[0] != 0; }

    // Plugs a pad in and lets the platform take it, as it does between two
    // reads of the game.
    VirtualPad& PlugIn(const std::string& name = "Tarvex test pad") {
        pads.push_back(std::make_unique<VirtualPad>(name));
        input->TakePadPresses();
        return *pads.back();
    }

    std::unique_ptr<Platform> platform;
    std::shared_ptr<Input> input;
    std::shared_ptr<Keyboard> keyboard;
    std::shared_ptr<Mouse> mouse;
    // After the platform: unplugged before SDL's pads go down with it.
    std::vector<std::unique_ptr<VirtualPad>> pads;
};

using Keys = std::vector<int>;

TEST_F(GamepadTest, SticksRestingJustInsideTheirDeadZonesWalkAndTurnNothing) {
    VirtualPad& pad = PlugIn();
    mouse->Capture();
    const double walkRest = sdlplatform::WALK_DEAD_ZONE - 0.01;
    const double lookRest = sdlplatform::LOOK_DEAD_ZONE - 0.01;
    pad.Stick(SDL_CONTROLLER_AXIS_LEFTX, AxisShare(walkRest * 0.7071));
    pad.Stick(SDL_CONTROLLER_AXIS_LEFTY, AxisShare(-walkRest * 0.7071));
    pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, AxisShare(lookRest));
    ReadMouse();
    const double end = Seconds() + 0.5;
    int frames = 0;
    while (Seconds() < end) {
        const MouseState state = ReadMouse();
        ASSERT_EQ(state.x, 0) << "frame " << frames;
        ASSERT_EQ(state.y, 0) << "frame " << frames;
        ASSERT_EQ(GameKeysDown(), Keys{}) << "frame " << frames;
        ++frames;
        Wait(0.002);
    }
    EXPECT_GT(frames, 50);
    // Just past the dead zones both act.
    pad.Stick(SDL_CONTROLLER_AXIS_LEFTX, AxisShare((sdlplatform::WALK_DEAD_ZONE + 0.01) * 0.7071));
    pad.Stick(SDL_CONTROLLER_AXIS_LEFTY, AxisShare(-(sdlplatform::WALK_DEAD_ZONE + 0.01) * 0.7071));
    pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, AxisShare(1.0));
    EXPECT_EQ(GameKeysDown(), (Keys{KEY_UP, KEY_RIGHT}));
    Wait(0.05);
    EXPECT_GT(ReadMouse().x, 0);
}

// The counts read after the first read cover the time from the first read
// to the last; the clock read just outside and just inside the two reads
// brackets that time.
TEST_F(GamepadTest, RightStickAtFullTiltTurnsAtTheStatedRateWhateverTheFrameRate) {
    VirtualPad& pad = PlugIn();
    mouse->Capture();
    for (const double frameSeconds : {0.0005, 0.02}) {
        pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
        pad.Stick(SDL_CONTROLLER_AXIS_RIGHTY, 0);
        const double beforeFirst = Seconds();
        ReadMouse();
        const double afterFirst = Seconds();
        int64_t countsX = 0;
        int64_t countsY = 0;
        double beforeLast = 0.0;
        do {
            Wait(frameSeconds);
            beforeLast = Seconds();
            const MouseState state = ReadMouse();
            countsX += state.x;
            countsY += state.y;
        } while (beforeLast - afterFirst < 0.6);
        const double afterLast = Seconds();
        const double rate = sdlplatform::LOOK_COUNTS_PER_SECOND;
        EXPECT_LE(-countsX, rate * (afterLast - beforeFirst) + 1) << frameSeconds;
        EXPECT_GE(-countsX, rate * (beforeLast - afterFirst) - 1) << frameSeconds;
        EXPECT_EQ(countsY, 0);
    }
}

TEST_F(GamepadTest, TriggerFiresJustPastItsThresholdAndNotJustBelowIt) {
    VirtualPad& pad = PlugIn();
    mouse->Capture();
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, sdlplatform::TRIGGER_THRESHOLD - 0.002);
    EXPECT_FALSE(Firing());
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, sdlplatform::TRIGGER_THRESHOLD + 0.002);
    EXPECT_TRUE(Firing());
    EXPECT_TRUE(Firing());
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0);
    EXPECT_FALSE(Firing());
    // The left trigger is not a fire button.
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0);
    EXPECT_FALSE(Firing());
}

TEST_F(GamepadTest, APadPluggedInLaterIsTakenAndOnePulledOutLetsGoOfEverything) {
    mouse->Capture();
    EXPECT_EQ(GameKeysDown(), Keys{});
    VirtualPad& walker = PlugIn("walking pad");
    VirtualPad& shooter = PlugIn("shooting pad");
    walker.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    walker.Stick(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    shooter.Press(SDL_CONTROLLER_BUTTON_A);
    shooter.Stick(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    EXPECT_EQ(GameKeysDown(), (Keys{KEY_UP, KEY_LEFT}));
    EXPECT_TRUE(Firing());

    // Pulled out mid-walk and mid-burst: nothing stays held.
    shooter.Unplug();
    walker.Unplug();
    EXPECT_EQ(GameKeysDown(), Keys{});
    ReadMouse();
    Wait(0.05);
    const MouseState after = ReadMouse();
    EXPECT_EQ(after.buttons[0], 0);
    EXPECT_EQ(after.x, 0);
    EXPECT_EQ(GameKeysDown(), Keys{});

    // Plugged in again, it works again.
    VirtualPad& again = PlugIn("walking pad");
    again.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(GameKeysDown(), Keys{KEY_DOWN});
}

// SDL itself lets go of a detached pad's buttons on the way out; the
// notice that the pad is gone must be enough on its own.
TEST_F(GamepadTest, TheNoticeThatAPadIsGoneLetsGoOfWhatItHeld) {
    VirtualPad& pad = PlugIn();
    mouse->Capture();
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(GameKeysDown(), Keys{KEY_LEFT});
    EXPECT_TRUE(Firing());
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = pad.InstanceId();
    ASSERT_EQ(SDL_PushEvent(&removed), 1);
    EXPECT_EQ(GameKeysDown(), Keys{});
    EXPECT_FALSE(Firing());
}

TEST_F(GamepadTest, KeyboardAndPadWorkSideBySide) {
    VirtualPad& pad = PlugIn();
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_LEFT;
    event.key.state = SDL_PRESSED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_EQ(GameKeysDown(), (Keys{KEY_UP, KEY_LEFT}));
    // The key let go leaves the pad's arrow down, and the other way round.
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_EQ(GameKeysDown(), Keys{KEY_UP});
}

TEST_F(GamepadTest, ATapBetweenTwoReadsReadsAsDownOnce) {
    VirtualPad& pad = PlugIn();
    GameKeysDown();
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    // SDL sees the press on one pump and the release on the next; both
    // arrive before the game's next read.
    input->TakePadPresses();
    pad.Release(SDL_CONTROLLER_BUTTON_A);
    input->TakePadPresses();
    EXPECT_EQ(GameKeysDown(), Keys{KEY_RETURN});
    EXPECT_EQ(GameKeysDown(), Keys{});

    mouse->Capture();
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    input->TakePadPresses();
    pad.Release(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Firing());
    EXPECT_FALSE(Firing());
}

struct MeaningCase {
    const char* name;
    SDL_GameControllerButton button;
    bool inRound;
    Keys keys;
    bool fires;
};

TEST_F(GamepadTest, ButtonsMeanKeysInTheMenuAndARoundWhereBNeverEndsIt) {
    const MeaningCase cases[] = {
        {"A in the menu", SDL_CONTROLLER_BUTTON_A, false, {KEY_RETURN}, false},
        {"B in the menu", SDL_CONTROLLER_BUTTON_B, false, {KEY_ESCAPE}, false},
        {"Start in the menu", SDL_CONTROLLER_BUTTON_START, false, {KEY_ESCAPE}, false},
        {"A in a round", SDL_CONTROLLER_BUTTON_A, true, {}, true},
        {"B in a round", SDL_CONTROLLER_BUTTON_B, true, {}, false},
        {"Start in a round", SDL_CONTROLLER_BUTTON_START, true, {KEY_ESCAPE}, false},
        {"Back in a round", SDL_CONTROLLER_BUTTON_BACK, true, {KEY_ESCAPE}, false},
        {"X in a round", SDL_CONTROLLER_BUTTON_X, true, {}, false},
    };
    VirtualPad& pad = PlugIn();
    for (const MeaningCase& c : cases) {
        if (c.inRound) {
            mouse->Capture();
        }
        pad.Press(c.button);
        EXPECT_EQ(GameKeysDown(), c.keys) << c.name;
        if (c.inRound) {
            EXPECT_EQ(Firing(), c.fires) << c.name;
        }
        pad.Release(c.button);
        EXPECT_EQ(GameKeysDown(), Keys{}) << c.name;
        mouse->Release();
    }
}

// A that chose "Start a new game" is still down when the round begins; A
// that fired is still down when the round ends and the menu comes back.
TEST_F(GamepadTest, AButtonHeldAcrossTheStartOrEndOfARoundCountsOnlyOncePressedAgain) {
    VirtualPad& pad = PlugIn();
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    pad.Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(GameKeysDown(), (Keys{KEY_ESCAPE, KEY_RETURN}));
    mouse->Capture();
    EXPECT_EQ(GameKeysDown(), Keys{});
    EXPECT_FALSE(Firing());
    pad.Release(SDL_CONTROLLER_BUTTON_A);
    pad.Release(SDL_CONTROLLER_BUTTON_B);
    GameKeysDown();
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Firing());

    mouse->Release();
    EXPECT_EQ(GameKeysDown(), Keys{});
    pad.Release(SDL_CONTROLLER_BUTTON_A);
    GameKeysDown();
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(GameKeysDown(), Keys{KEY_RETURN});
}

TEST_F(GamepadTest, TheStartWindowTakesEachPressOnce) {
    VirtualPad& pad = PlugIn();
    input->TakePadPresses();
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad.Press(SDL_CONTROLLER_BUTTON_B);
    const PadPresses first = input->TakePadPresses();
    EXPECT_TRUE(first.down);
    EXPECT_TRUE(first.b);
    EXPECT_FALSE(first.a);
    EXPECT_FALSE(first.up);
    const PadPresses second = input->TakePadPresses();
    EXPECT_FALSE(second.down || second.b);
    pad.Stick(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    const PadPresses third = input->TakePadPresses();
    EXPECT_TRUE(third.up);
    EXPECT_TRUE(third.a);
}

TEST_F(GamepadTest, RumbleReachesThePadAndAWeakOneDoesNotCutAStrongOneShort) {
    VirtualPad& pad = PlugIn();
    input->TakePadPresses();
    input->Rumble(1.0f, 450);
    input->Rumble(0.35f, 80);
    ASSERT_EQ(pad.Rumbles().size(), 1u);
    EXPECT_EQ(pad.Rumbles()[0], std::make_pair(Uint16{65535}, Uint16{65535}));
    // Without a pad nothing fails.
    pad.Unplug();
    input->TakePadPresses();
    EXPECT_NO_THROW(input->Rumble(1.0f, 450));
}

// What the box test's timeouts saw.
struct BoxWatch {
    VirtualPad* pad = nullptr;
    bool gaveUp = false;
};

TEST_F(GamepadTest, AOnThePadAnswersAMessageBoxButAPressFromBeforeItDoesNot) {
    VirtualPad& pad = PlugIn();
    // Pressed and taken in before the box: it must not close the box.
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    GameKeysDown();
    pad.Release(SDL_CONTROLLER_BUTTON_A);

    BoxWatch watch;
    watch.pad = &pad;
    constexpr double PRESS_AFTER = 0.4;
    Fl::add_timeout(
        PRESS_AFTER, [](void* data) { static_cast<BoxWatch*>(data)->pad->Press(SDL_CONTROLLER_BUTTON_A); },
        &watch);
    Fl::add_timeout(
        10.0,
        [](void* data) {
            static_cast<BoxWatch*>(data)->gaveUp = true;
            if (Fl_Window* box = Fl::modal()) {
                box->hide();
            }
        },
        &watch);
    const double shown = Seconds();
    platform->Windows().MessageBox("Press A", MessageIcon::Information, "Tarvex");
    const double open = Seconds() - shown;
    Fl::remove_timeout(nullptr, &watch);
    EXPECT_FALSE(watch.gaveUp) << "A did not close the box";
    EXPECT_GE(open, PRESS_AFTER);
}

// The Options screen's wait for a binding: the next press, a pad's button
// or trigger, a key or a mouse button, by its name; a press from before the
// wait does not count, and nothing in time is none.
TEST_F(GamepadTest, TheWaitForAControlNamesTheNextPressWhateverItsDevice) {
    VirtualPad& pad = PlugIn();
    pad.Press(SDL_CONTROLLER_BUTTON_Y);  // before the wait
    const auto pressLater = [](std::function<void()> press) {
        return std::thread([press = std::move(press)] {
            Wait(0.2);
            press();
        });
    };
    const auto pushed = [](Uint32 type, const std::function<void(SDL_Event&)>& fill) {
        return [type, fill] {
            SDL_Event event{};
            event.type = type;
            fill(event);
            SDL_PushEvent(&event);
        };
    };
    struct Case {
        const char* what;
        std::function<void()> press;
        std::optional<std::string> named;
    };
    const std::vector<Case> cases = {
        {"pad button", [&] { pad.Press(SDL_CONTROLLER_BUTTON_X); }, "x"},
        {"trigger", [&] { pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0); }, "righttrigger"},
        {"key", pushed(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.scancode = SDL_SCANCODE_W; }), "W"},
        {"mouse button",
         pushed(SDL_MOUSEBUTTONDOWN, [](SDL_Event& e) { e.button.button = SDL_BUTTON_RIGHT; }), "Mouse2"},
        {"nothing", [] {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::thread presser = pressLater(c.press);
        const double start = Seconds();
        EXPECT_EQ(input->NextControl(1000), c.named);
        presser.join();
        if (!c.named) {
            EXPECT_GE(Seconds() - start, 0.99);
        }
    }
}

}  // namespace
