#pragma once
// A gamepad made in the test process with SDL's virtual joysticks: SDL
// maps it as a game controller, and what the test presses reaches the
// platform the way a real pad's events do. These machines have no
// /dev/uinput, so no pad can be made outside the process.
#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

namespace displaytest {

class VirtualPad {
public:
    // Plugs the pad in; SDL's joystick layer must be up (the real platform
    // brings it up). The triggers start let go.
    explicit VirtualPad(std::string name = "Tarvex test pad");
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Press(SDL_GameControllerButton button);
    void Release(SDL_GameControllerButton button);
    // -32768 to 32767 on a stick; on a trigger, the share of its travel
    // from 0 (let go) to 1.
    void Stick(SDL_GameControllerAxis axis, int16_t value);
    void Trigger(SDL_GameControllerAxis trigger, double share);
    void Unplug();
    SDL_JoystickID InstanceId() const { return SDL_JoystickInstanceID(joystick); }

    // Every rumble SDL passed to the pad: low and high motor strengths.
    const std::vector<std::pair<Uint16, Uint16>>& Rumbles() const { return rumbles; }

private:
    static int OnRumble(void* pad, Uint16 low, Uint16 high);

    std::string name;
    SDL_Joystick* joystick = nullptr;
    std::vector<std::pair<Uint16, Uint16>> rumbles;
};

}  // namespace displaytest
