// Keyboard and mouse on the real platform, fed with SDL events the way the
// window system delivers them.
#include <SDL.h>

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/sdl/SdlPlatform.h"

namespace {

// Only the scancode and the pressed state are filled in; the keycode keeps its zero from the
// braces. SDL_PushEvent returns 1 only when the event was queued, so a filtered event fails the
// assertion too. ASSERT_EQ needs a function returning void and leaves only this helper, not the
// test that called it.
void Push(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Sets the relative fields alone and leaves the absolute position at zero, so the tests pin motion
// taken from xrel and yrel.
void PushMotion(int32_t dx, int32_t dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushButton(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform = CreateSdlPlatform(".");
        input = platform->OpenInput();
        keyboard = input->OpenKeyboard();
        mouse = input->OpenMouse();
        // Reading the mouse without a capture throws, as MouseIsReadOnlyWhileCaptured shows, so
        // each test starts with it captured.
        mouse->Capture();
    }

    // Each call is one read of the device, so two calls in a row stand for two successive polls.
    platform::KeyboardState ReadKeys() {
        platform::KeyboardState keys{};
        keyboard->Read(keys);
        return keys;
    }

    platform::MouseState ReadMouse() {
        platform::MouseState state;
        mouse->Read(state);
        return state;
    }

    // Members are destroyed in reverse order, so the devices and the input drop their references
    // before the platform goes.
    std::unique_ptr<platform::Platform> platform;
    std::shared_ptr<platform::Input> input;
    std::shared_ptr<platform::Keyboard> keyboard;
    std::shared_ptr<platform::Mouse> mouse;
};

TEST_F(InputTest, KeyTappedBetweenTwoReadsReadsDownOnce) {
    // Both events are queued before the first read. By then the key is up again, so a read that
    // reported only the latest state would miss the tap.
    Push(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    Push(SDL_KEYUP, SDL_SCANCODE_RETURN);

    EXPECT_NE(ReadKeys()[platform::KEY_RETURN], 0);
    EXPECT_EQ(ReadKeys()[platform::KEY_RETURN], 0);
}

TEST_F(InputTest, HeldKeyStaysDownUntilReleased) {
    Push(SDL_KEYDOWN, SDL_SCANCODE_UP);
    EXPECT_NE(ReadKeys()[platform::KEY_UP], 0);
    // Nothing was pushed since the previous read; a held key has to stay down without fresh
    // events.
    EXPECT_NE(ReadKeys()[platform::KEY_UP], 0);
    Push(SDL_KEYUP, SDL_SCANCODE_UP);
    EXPECT_EQ(ReadKeys()[platform::KEY_UP], 0);
}

TEST_F(InputTest, KeysLandOnTheirPcScanCodes) {
    const std::pair<SDL_Scancode, int> keys[] = {{SDL_SCANCODE_ESCAPE, platform::KEY_ESCAPE},
                                                 {SDL_SCANCODE_RETURN, platform::KEY_RETURN},
                                                 {SDL_SCANCODE_KP_ENTER, platform::KEY_NUMPAD_ENTER},
                                                 {SDL_SCANCODE_UP, platform::KEY_UP},
                                                 {SDL_SCANCODE_LEFT, platform::KEY_LEFT},
                                                 {SDL_SCANCODE_RIGHT, platform::KEY_RIGHT},
                                                 {SDL_SCANCODE_DOWN, platform::KEY_DOWN},
                                                 {SDL_SCANCODE_A, 30},
                                                 {SDL_SCANCODE_SPACE, 57},
                                                 {SDL_SCANCODE_1, 2},
                                                 {SDL_SCANCODE_LSHIFT, 42}};
    for (const auto& [scancode, code] : keys) {
        Push(SDL_KEYDOWN, scancode);
        // The release keeps this key out of the next round of the loop, where it would show up as
        // a second entry. The tap still reads as down once, so for A entry 30 alone may be set
        // among the 256.
        Push(SDL_KEYUP, scancode);
        const platform::KeyboardState state = ReadKeys();
        for (int other = 0; other < 256; ++other) {
            EXPECT_EQ(state[other] != 0, other == code) << SDL_GetScancodeName(scancode) << " at " << other;
        }
    }
}

TEST_F(InputTest, MouseReportsMotionSinceTheLastReadAndClicksBetweenReads) {
    PushMotion(5, -3);
    PushMotion(7, 10);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    // Left without a release, so the second read must still show the right button down while the
    // left click has gone.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);

    const platform::MouseState first = ReadMouse();
    // Motion adds up over both events: 5 + 7 = 12 and -3 + 10 = 7.
    EXPECT_EQ(first.x, 12);
    EXPECT_EQ(first.y, 7);
    EXPECT_NE(first.buttons[0], 0);
    EXPECT_NE(first.buttons[1], 0);

    const platform::MouseState second = ReadMouse();
    EXPECT_EQ(second.x, 0);
    EXPECT_EQ(second.y, 0);
    EXPECT_EQ(second.buttons[0], 0);
    EXPECT_NE(second.buttons[1], 0);
}

TEST_F(InputTest, MouseIsReadOnlyWhileCaptured) {
    mouse->Release();
    platform::MouseState state;
    EXPECT_THROW(mouse->Read(state), platform::PlatformError);
    EXPECT_EQ(input->CountMice(), 1);
    EXPECT_EQ(input->CountKeyboards(), 1);
}

TEST_F(InputTest, KeysPressedBeforeTheKeyboardWasOpenedDoNotCount) {
    Push(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    Push(SDL_KEYUP, SDL_SCANCODE_RETURN);
    // The same tap reads as down in the first test; opening the keyboard after it must discard
    // what was queued.
    keyboard = input->OpenKeyboard();
    EXPECT_EQ(ReadKeys()[platform::KEY_RETURN], 0);
}

}  // namespace
