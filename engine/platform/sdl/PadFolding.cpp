/*
 * Converts raw gamepad readings into the keys, fire button and mouse movement the game
 * understands. HeldControls reduces sticks, trigger and buttons to a set of controls, and
 * OutputsOf maps that set to keys and fire, differently inside and outside a round. LookRateOf
 * turns a stick's tilt into a turning speed, which TakeWholeCounts converts to whole mouse counts
 * over the time passed. Nothing is stored here: fractions of a count live in the carry that the
 * caller keeps and passes in again.
 */
#include "engine/platform/sdl/PadFolding.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/platform/Platform.h"

namespace sdlplatform {

namespace {

constexpr float AXIS_FULL = 32767.0f;
constexpr double EIGHTH_TURN = 3.14159265358979323846 / 4.0;

// An axis reaches -32768, slightly beyond -1 after the division, so the clamp is needed.
float AxisShare(int16_t value) { return std::clamp(static_cast<float>(value) / AXIS_FULL, -1.0f, 1.0f); }

void Set(PadControls& controls, PadControl control, bool held = true) {
    controls.set(static_cast<size_t>(control), held);
}

// The eight directions counter-clockwise from right, as arrow pairs.
constexpr std::array<std::array<PadControl, 2>, 8> DIRECTIONS = {{
    {PadControl::Right, PadControl::Right},
    {PadControl::Right, PadControl::Up},
    {PadControl::Up, PadControl::Up},
    {PadControl::Up, PadControl::Left},
    {PadControl::Left, PadControl::Left},
    {PadControl::Left, PadControl::Down},
    {PadControl::Down, PadControl::Down},
    {PadControl::Down, PadControl::Right},
}};

}  // namespace

PadControls StickArrows(int16_t x, int16_t y) {
    const float right = AxisShare(x);
    // SDL's stick y grows downwards, so it is negated to make angles run counter-clockwise.
    const float up = -AxisShare(y);
    PadControls arrows;
    if (std::hypot(right, up) <= WALK_DEAD_ZONE) {
        return arrows;
    }
    const double eighths = std::atan2(up, right) / EIGHTH_TURN;
    // Rounding picks the nearest of eight directions, each 45 degrees wide, and adding 8 before
    // the modulo keeps the index from being negative. Full right and down gives atan2(-1, 1),
    // which is -1 eighth, so (-1 + 8) % 8 = 7: down and right. Both -4 and 4 end at 4, left.
    const auto sector = static_cast<size_t>((static_cast<long>(std::lround(eighths)) + 8) % 8);
    for (const PadControl arrow : DIRECTIONS[sector]) {
        Set(arrows, arrow);
    }
    return arrows;
}

PadControls HeldControls(const PadReading& pad) {
    PadControls held = StickArrows(pad.axes[SDL_CONTROLLER_AXIS_LEFTX], pad.axes[SDL_CONTROLLER_AXIS_LEFTY]);
    const auto button = [&](SDL_GameControllerButton which) { return pad.buttons.test(which); };
    Set(held, PadControl::A, button(SDL_CONTROLLER_BUTTON_A));
    Set(held, PadControl::B, button(SDL_CONTROLLER_BUTTON_B));
    Set(held, PadControl::Start, button(SDL_CONTROLLER_BUTTON_START));
    Set(held, PadControl::Back, button(SDL_CONTROLLER_BUTTON_BACK));
    // The D-pad only ever adds to the arrows. An unconditional Set would write false for a
    // released button and erase the arrow the stick has already set.
    if (button(SDL_CONTROLLER_BUTTON_DPAD_UP)) {
        Set(held, PadControl::Up);
    }
    if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) {
        Set(held, PadControl::Down);
    }
    if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) {
        Set(held, PadControl::Left);
    }
    if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) {
        Set(held, PadControl::Right);
    }
    Set(held, PadControl::Trigger, AxisShare(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]) > TRIGGER_THRESHOLD);
    Set(held, PadControl::X, button(SDL_CONTROLLER_BUTTON_X));
    Set(held, PadControl::Y, button(SDL_CONTROLLER_BUTTON_Y));
    Set(held, PadControl::Guide, button(SDL_CONTROLLER_BUTTON_GUIDE));
    Set(held, PadControl::LeftStick, button(SDL_CONTROLLER_BUTTON_LEFTSTICK));
    Set(held, PadControl::RightStick, button(SDL_CONTROLLER_BUTTON_RIGHTSTICK));
    Set(held, PadControl::LeftShoulder, button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    Set(held, PadControl::RightShoulder, button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    return held;
}

LookRate LookRateOf(int16_t x, int16_t y) {
    const float right = AxisShare(x);
    const float down = AxisShare(y);
    const float tilt = std::hypot(right, down);
    if (tilt <= LOOK_DEAD_ZONE) {
        return {};
    }
    // A square gate lets the corners pass 1: full tilt is full tilt.
    const float past = (std::min(tilt, 1.0f) - LOOK_DEAD_ZONE) / (1.0f - LOOK_DEAD_ZONE);
    // Squaring gives fine control near the centre: halfway between the dead zone and full tilt
    // turns at a quarter of full speed. The speed starts from 0 at the edge of the dead zone, so
    // there is no jump.
    const float speed = LOOK_COUNTS_PER_SECOND * past * past;
    // Dividing by the unclamped tilt leaves a pure direction. In a corner with both axes at 1,
    // tilt is about 1.414 and each axis gets about 0.707 of the speed.
    return {speed * right / tilt, speed * down / tilt};
}

namespace {

// Hands out whole counts and keeps the remainder in carry, so slow movement adds up instead of
// vanishing. Steps of 0.6 from an empty carry yield 0, 1, 0, 1. Truncating towards zero treats
// both directions alike.
MouseCounts TakeWhole(double x, double y, std::array<double, 2>& carry) {
    carry[0] += x;
    carry[1] += y;
    const double wholeX = std::trunc(carry[0]);
    const double wholeY = std::trunc(carry[1]);
    carry[0] -= wholeX;
    carry[1] -= wholeY;
    return {static_cast<int32_t>(wholeX), static_cast<int32_t>(wholeY)};
}

}  // namespace

MouseCounts TakeWholeCounts(const LookRate& rate, double seconds, std::array<double, 2>& carry) {
    // The cap limits how far one late read can turn the view, and a negative time counts as 0.
    const double step = std::clamp(seconds, 0.0, LONGEST_LOOK_STEP);
    return TakeWhole(rate.x * step, rate.y * step, carry);
}

MouseCounts TakeScaledCounts(const MouseCounts& counts, float sensitivity, bool invert,
                             std::array<double, 2>& carry) {
    // Three counts at a sensitivity of 0.5 make 1.5: one is returned now and 0.5 waits in the
    // carry. Inversion affects y alone.
    return TakeWhole(static_cast<double>(counts.x) * sensitivity,
                     static_cast<double>(counts.y) * sensitivity * (invert ? -1.0 : 1.0), carry);
}

PadControls PadControlsOf(std::initializer_list<PadControl> controls) {
    PadControls set;
    for (const PadControl control : controls) {
        set.set(static_cast<size_t>(control));
    }
    return set;
}

PadControls PadControlsNamed(const std::vector<std::string>& names) {
    static constexpr std::pair<std::string_view, PadControl> NAMED[] = {
        {"a", PadControl::A},
        {"b", PadControl::B},
        {"x", PadControl::X},
        {"y", PadControl::Y},
        {"back", PadControl::Back},
        {"guide", PadControl::Guide},
        {"start", PadControl::Start},
        {"leftstick", PadControl::LeftStick},
        {"rightstick", PadControl::RightStick},
        {"leftshoulder", PadControl::LeftShoulder},
        {"rightshoulder", PadControl::RightShoulder},
        {"righttrigger", PadControl::Trigger},
    };
    PadControls set;
    for (const std::string& name : names) {
        for (const auto& [named, control] : NAMED) {
            // Names must match exactly, including case. Unknown names are skipped, so a list with
            // no known name gives an empty set, and repeated names change nothing.
            if (name == named) {
                set.set(static_cast<size_t>(control));
            }
        }
    }
    return set;
}

PadOutputs OutputsOf(const PadControls& controls, bool inRound, const PadChoices& choices) {
    PadOutputs out;
    const auto press = [&](PadControl control, int key) {
        if (Holds(controls, control)) {
            out.keys.set(static_cast<size_t>(key));
        }
    };
    press(PadControl::Up, platform::KEY_UP);
    press(PadControl::Down, platform::KEY_DOWN);
    press(PadControl::Left, platform::KEY_LEFT);
    press(PadControl::Right, platform::KEY_RIGHT);
    // The replay viewer's speed; no round or menu reads these keys.
    press(PadControl::RightShoulder, platform::KEY_NUMPAD_PLUS);
    press(PadControl::LeftShoulder, platform::KEY_NUMPAD_MINUS);
    // In a round the player's choices alone decide fire and Escape, so Start ends it only if
    // chosen. Outside a round the mapping is fixed and menus work whatever the choices are.
    if (inRound) {
        out.fire = (controls & choices.fire).any();
        if ((controls & choices.end).any()) {
            out.keys.set(platform::KEY_ESCAPE);
        }
    } else {
        press(PadControl::Start, platform::KEY_ESCAPE);
        press(PadControl::Back, platform::KEY_ESCAPE);
        press(PadControl::A, platform::KEY_RETURN);
        press(PadControl::B, platform::KEY_ESCAPE);
        out.fire = Holds(controls, PadControl::Trigger);
    }
    return out;
}

bool RumbleReplaces(float strength, uint64_t nowMs, float runningStrength, uint64_t runningUntilMs) {
    // A weaker rumble never cuts off a stronger one still running. With 0.5 running until 1000 ms,
    // a request at 900 ms is refused at 0.3 and accepted at 0.5; at 1000 ms the old one is over
    // and 0.3 is accepted.
    return nowMs >= runningUntilMs || strength >= runningStrength;
}

}  // namespace sdlplatform
