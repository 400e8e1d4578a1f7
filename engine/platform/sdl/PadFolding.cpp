#include "engine/platform/sdl/PadFolding.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.h"

namespace sdlplatform {

namespace {

constexpr float AXIS_FULL = 32767.0f;
constexpr double EIGHTH_TURN = 3.14159265358979323846 / 4.0;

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
    const float up = -AxisShare(y);
    PadControls arrows;
    if (std::hypot(right, up) <= WALK_DEAD_ZONE) {
        return arrows;
    }
    const double eighths = std::atan2(up, right) / EIGHTH_TURN;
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
    const float speed = LOOK_COUNTS_PER_SECOND * past * past;
    return {speed * right / tilt, speed * down / tilt};
}

MouseCounts TakeWholeCounts(const LookRate& rate, double seconds, std::array<double, 2>& carry) {
    const double step = std::clamp(seconds, 0.0, LONGEST_LOOK_STEP);
    carry[0] += rate.x * step;
    carry[1] += rate.y * step;
    const double wholeX = std::trunc(carry[0]);
    const double wholeY = std::trunc(carry[1]);
    carry[0] -= wholeX;
    carry[1] -= wholeY;
    return {static_cast<int32_t>(wholeX), static_cast<int32_t>(wholeY)};
}

PadOutputs OutputsOf(const PadControls& controls, bool inRound) {
    PadOutputs out;
    const auto press = [&](PadControl control, int key) {
        if (Holds(controls, control)) {
            out.keys.set(static_cast<size_t>(key));
        }
    };
    press(PadControl::Start, platform::KEY_ESCAPE);
    press(PadControl::Back, platform::KEY_ESCAPE);
    press(PadControl::Up, platform::KEY_UP);
    press(PadControl::Down, platform::KEY_DOWN);
    press(PadControl::Left, platform::KEY_LEFT);
    press(PadControl::Right, platform::KEY_RIGHT);
    if (inRound) {
        out.fire = Holds(controls, PadControl::A);
    } else {
        press(PadControl::A, platform::KEY_RETURN);
        press(PadControl::B, platform::KEY_ESCAPE);
    }
    out.fire = out.fire || Holds(controls, PadControl::Trigger);
    return out;
}

bool RumbleReplaces(float strength, uint64_t nowMs, float runningStrength, uint64_t runningUntilMs) {
    return nowMs >= runningUntilMs || strength >= runningStrength;
}

}  // namespace sdlplatform
