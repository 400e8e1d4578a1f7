#pragma once
// How a gamepad becomes the keys and the mouse the game reads: dead zones,
// the look curve, the turning rate, and what each button means in the menu
// and in a round. Plain arithmetic on SDL's axis and button numbers, so it
// is tested without a pad.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <SDL_gamecontroller.h>

namespace sdlplatform {

// Sticks are read as a point in the unit circle; past this distance from
// the centre the left stick walks.
inline constexpr float WALK_DEAD_ZONE = 0.4f;
// Past this distance the right stick turns the view.
inline constexpr float LOOK_DEAD_ZONE = 0.25f;
// The view turns a full circle per 1024 mouse counts; the right stick at
// full tilt gives one full turn a second. Between the dead zone and full
// tilt the rate follows the square of the tilt, so small tilts aim finely.
inline constexpr float LOOK_COUNTS_PER_SECOND = 1024.0f;
// The right trigger fires past this share of its travel.
inline constexpr float TRIGGER_THRESHOLD = 0.4f;
// Real time longer than this between two mouse reads counts as this much:
// a game that stood still (a message box, a slow disk) does not spin the
// view when it goes on.
inline constexpr double LONGEST_LOOK_STEP = 0.25;

// One pad as SDL's game-controller layer reports it.
struct PadReading {
    std::bitset<SDL_CONTROLLER_BUTTON_MAX> buttons;
    std::array<int16_t, SDL_CONTROLLER_AXIS_MAX> axes = {};
};

// The pad's controls that press keys or the fire button. The d-pad and the
// left stick share the four directions; Trigger is the right trigger.
enum class PadControl : size_t {
    A,
    B,
    Start,
    Back,
    Up,
    Down,
    Left,
    Right,
    Trigger,
    X,
    Y,
    Guide,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    Count
};
using PadControls = std::bitset<static_cast<size_t>(PadControl::Count)>;

inline bool Holds(const PadControls& controls, PadControl control) {
    return controls.test(static_cast<size_t>(control));
}

PadControls PadControlsOf(std::initializer_list<PadControl> controls);
// The controls of SDL's names ("a", "righttrigger"; ControlNames.h); a name
// of none of them is left out.
PadControls PadControlsNamed(const std::vector<std::string>& names);

// What the player's options make of the pad in a round; the defaults are
// the game's own.
struct PadChoices {
    PadControls fire = PadControlsOf({PadControl::A, PadControl::Trigger});
    PadControls end = PadControlsOf({PadControl::Start, PadControl::Back});
    float lookSpeed = 1.0f;
    bool invert = false;
};

// What the held controls press: keyboard scan codes and mouse button 0.
struct PadOutputs {
    std::bitset<256> keys;
    bool fire = false;

    PadOutputs& operator|=(const PadOutputs& other) {
        keys |= other.keys;
        fire = fire || other.fire;
        return *this;
    }
};

struct LookRate {
    float x = 0.0f;  // mouse counts per second, right positive
    float y = 0.0f;  // mouse counts per second, down positive
};

struct MouseCounts {
    int32_t x = 0;
    int32_t y = 0;
};

// The controls a reading holds.
PadControls HeldControls(const PadReading& pad);

// The arrows of the stick at (x, y) (SDL's axes: y grows downward): none
// inside the walk dead zone, else the one or two of the nearest of eight
// directions 45 degrees apart, as the arrow keys walk.
PadControls StickArrows(int16_t x, int16_t y);

// The mouse-count rate of the right stick at (x, y).
LookRate LookRateOf(int16_t x, int16_t y);

// Turns `seconds` at `rate` into whole counts; the fractions stay in
// `carry` for the next read, so slow turns and fast frames lose nothing.
MouseCounts TakeWholeCounts(const LookRate& rate, double seconds, std::array<double, 2>& carry);
// The mouse's counts at the player's sensitivity (and upside down when
// inverted), the fractions carried in `carry` alike: ten small motions turn
// as far as one large one. At 1, not inverted, the counts stay as they are.
MouseCounts TakeScaledCounts(const MouseCounts& counts, float sensitivity, bool invert,
                             std::array<double, 2>& carry);

// In a round (the game holds the mouse) the chosen fire controls fire and
// the chosen end controls are Escape (by default A and the trigger, Start
// and Back), so B, which leaves the text screens as Escape, never ends a
// round unless chosen; outside a round A is Return, B, Start and Back are
// Escape and the trigger fires, whatever was chosen. The directions are
// always the arrow keys.
PadOutputs OutputsOf(const PadControls& controls, bool inRound, const PadChoices& choices = {});

// A rumble may cut short a weaker one, never a stronger one still running.
bool RumbleReplaces(float strength, uint64_t nowMs, float runningStrength, uint64_t runningUntilMs);

}  // namespace sdlplatform
