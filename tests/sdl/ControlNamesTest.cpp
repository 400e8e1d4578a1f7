// The names the options file and the Options screen use for keys are
// SDL's own: each must be the name SDL gives the key the game reads under
// that scan code, or a player's "Left Ctrl" would bind another key.
#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <gtest/gtest.h>

#include "engine/platform/ControlNames.h"
#include "engine/platform/sdl/KeyMap.h"

namespace {

TEST(ControlNames, EveryKeyIsNamedAsSdlNamesIt) {
    int named = 0;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const uint8_t code = sdlplatform::PcScanCode(static_cast<SDL_Scancode>(scancode));
        const std::string sdlName = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
        if (code == 0 || sdlName.empty()) {
            continue;
        }
        EXPECT_EQ(platform::ControlName({platform::Control::Device::Key, code}), sdlName) << scancode;
        ++named;
    }
    // Every named key of the game's keyboard has its name.
    for (int code = 1; code < 256; ++code) {
        const std::string name = platform::ControlName({platform::Control::Device::Key, code});
        if (!name.empty()) {
            EXPECT_EQ(sdlplatform::PcScanCode(SDL_GetScancodeFromName(name.c_str())), code) << name;
            --named;
        }
    }
    EXPECT_EQ(named, 0);
}

TEST(ControlNames, EveryPadNameIsABindableButtonOrTriggerOfSdl) {
    for (const std::string_view name : platform::PadControlNames()) {
        const std::string spelled(name);
        const bool button =
            SDL_GameControllerGetButtonFromString(spelled.c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
        const bool trigger = spelled == "righttrigger";
        EXPECT_TRUE(button || trigger) << spelled;
        EXPECT_EQ(SDL_GameControllerGetAxisFromString(spelled.c_str()) != SDL_CONTROLLER_AXIS_INVALID,
                  trigger)
            << spelled;
    }
}

}  // namespace
