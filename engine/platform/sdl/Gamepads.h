#pragma once
// The gamepads plugged in, opened and let go as they come and go, and what
// they hold together. Every pad counts: their keys and fire buttons add up,
// their right sticks turn the view together. A pad pulled out lets go of
// everything it held.
#include <cstdint>
#include <map>

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/PadFolding.h"

namespace sdlplatform {

class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads() { CloseAll(); }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Takes in a game-controller event; returns what went down with it.
    PadOutputs Handle(const SDL_Event& event);
    // What all pads hold now.
    PadOutputs Held() const;
    // The summed look rate of the right sticks.
    LookRate Look() const;
    // The game captures the mouse exactly for a round, and A and B mean
    // other things there. Whatever is held when the game changes screens
    // (round begins or ends, the game opens the keyboard) counts for nothing
    // until it is let go: A that chose "Start a new game" does not fire, and
    // A still held from the round does not start the next one.
    void ChangeScreen(bool inRound);
    // Presses since the last call, for the windows that read no keys.
    platform::PadPresses TakePresses();
    // On every pad that can rumble, unless the player turned it off;
    // refusals are ignored.
    void Rumble(float strength, uint32_t milliseconds);
    // The player's controls and look speed for a round, and the rumble.
    void Choose(const PadChoices& chosen, bool rumble);
    void CloseAll();

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        PadReading reading;
        PadControls held;
        PadControls swallowed;
    };

    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    // Takes the pad's new reading; returns the controls that went down.
    PadControls Update(Pad& pad);

    std::map<SDL_JoystickID, Pad> pads;
    bool inRound = false;
    PadControls pressed;
    PadChoices choices;
    bool rumbleOn = true;
    float rumbleStrength = 0.0f;
    uint64_t rumbleUntilMs = 0;
};

}  // namespace sdlplatform
