/*
 * Plugs a software game controller into SDL and plays the part of the player's hands on it. The
 * constructor attaches and opens the device, the input methods set its state through the open
 * joystick handle, and rumble requests come back through a callback that records them. Unplug ends
 * this, after which the handle is null and no more input can be set.
 */
#include "VirtualPad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace displaytest {

namespace {

// Every button and axis of a game controller, numbered as SDL numbers them:
// the virtual joystick's button n is the controller's button n.
constexpr Uint32 ALL_BUTTONS = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
constexpr Uint32 ALL_AXES = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;

// Device indices shift as devices come and go, so the index is looked up by name when needed. The
// first virtual device with the name wins, so pads plugged in together need different names.
int DeviceIndexOf(const std::string& name) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        const char* deviceName = SDL_JoystickNameForIndex(index);
        if (SDL_JoystickIsVirtual(index) && deviceName != nullptr && name == deviceName) {
            return index;
        }
    }
    return -1;
}

}  // namespace

VirtualPad::VirtualPad(std::string padName) : name(std::move(padName)) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = ALL_BUTTONS;
    desc.axis_mask = ALL_AXES;
    desc.name = name.c_str();
    // SDL hands this pointer back to OnRumble, so the object must stay at its address while the
    // pad is attached.
    desc.userdata = this;
    desc.Rumble = OnRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    // A fresh axis rests at 0, which SDL would read as a trigger pulled halfway; released is
    // -32768.
    Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0);
    Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0);
}

VirtualPad::~VirtualPad() { Unplug(); }

void VirtualPad::Press(SDL_GameControllerButton button) {
    EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED), 0) << SDL_GetError();
}

void VirtualPad::Release(SDL_GameControllerButton button) {
    EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED), 0) << SDL_GetError();
}

void VirtualPad::Stick(SDL_GameControllerAxis axis, int16_t value) {
    EXPECT_EQ(SDL_JoystickSetVirtualAxis(joystick, axis, value), 0) << SDL_GetError();
}

// SDL maps a trigger's whole joystick axis, -32768 to 32767, onto the
// trigger's 0 to 32767.
void VirtualPad::Trigger(SDL_GameControllerAxis trigger, double share) {
    // A share of 0 gives -32768, 0.5 gives -1 and 1 gives 32767. The share must lie between 0 and
    // 1, or the result does not fit into 16 bits.
    const double value = std::round(-32768.0 + share * 65535.0);
    Stick(trigger, static_cast<int16_t>(value));
}

void VirtualPad::Unplug() {
    // Lets the destructor follow an explicit Unplug without detaching twice.
    if (joystick == nullptr) {
        return;
    }
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    const int index = DeviceIndexOf(name);
    EXPECT_GE(index, 0) << name << " is not plugged in";
    EXPECT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
}

// SDL calls this through a C function pointer, hence the static form with the pad passed as
// userdata. Returning 0 reports success.
int VirtualPad::OnRumble(void* pad, Uint16 low, Uint16 high) {
    static_cast<VirtualPad*>(pad)->rumbles.emplace_back(low, high);
    return 0;
}

}  // namespace displaytest
