// The arithmetic that turns a gamepad into keys and mouse counts, without
// a pad: dead zones, the eight walking directions, the look curve, the
// fractions carried between reads, and what each control means where.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/PadFolding.h"
#include "engine/platform/sdl/PadMappings.h"

namespace {

using namespace sdlplatform;

// SDL's axes run from -32768 to 32767. The positive end is taken as full tilt, so that its
// negative also fits.
constexpr int16_t FULL = 32767;
constexpr double PI = 3.14159265358979323846;

// A share of 1 gives 32767 and -1 gives -32767. Larger shares would not fit in 16 bits, so a tilt
// above 1 can be used only at angles where neither axis goes past 1.
int16_t Axis(double share) { return static_cast<int16_t>(std::lround(share * FULL)); }

// The expected sets are written as lists, and an empty list stands for nothing held. The order
// within a list does not matter.
PadControls Controls(std::initializer_list<PadControl> held) {
    PadControls controls;
    for (const PadControl control : held) {
        controls.set(static_cast<size_t>(control));
    }
    return controls;
}

// A stick pushed `tilt` of the way out at `degrees` counter-clockwise from
// right (SDL's y grows downward).
std::pair<int16_t, int16_t> StickAt(double tilt, double degrees) {
    // The minus on y turns the usual angle into SDL's downward axis: full tilt at 90 degrees gives
    // (0, -32767), which is forward.
    const double radians = degrees * PI / 180.0;
    return {Axis(tilt * std::cos(radians)), Axis(-tilt * std::sin(radians))};
}

// The arrows only refer to their elements, which live as long as the array of cases in the test. A
// case copied out of that test would refer to elements that are gone.
struct ArrowCase {
    const char* name;
    double tilt;
    double degrees;
    std::initializer_list<PadControl> arrows;
};

// The dead zone is measured by the stick's distance from rest, not axis by axis. Just past it at
// 45 degrees each axis is only about 0.7 of the zone's radius, and the stick must still walk
// diagonally. The eight directions are sectors of 45 degrees with borders halfway between them, at
// 22.5 and 67.5, which is why 22 and 23 degrees, and 67 and 68, fall on different sides.
TEST(PadFoldingTest, LeftStickWalksTheEightArrowDirectionsPastItsRoundDeadZone) {
    const ArrowCase cases[] = {
        {"rest", 0.0, 0, {}},
        {"just inside, right", WALK_DEAD_ZONE - 0.002, 0, {}},
        {"just inside, diagonal", WALK_DEAD_ZONE - 0.002, 45, {}},
        {"just past, right", WALK_DEAD_ZONE + 0.002, 0, {PadControl::Right}},
        {"just past, diagonal", WALK_DEAD_ZONE + 0.002, 45, {PadControl::Right, PadControl::Up}},
        {"forward", 1.0, 90, {PadControl::Up}},
        {"forward-left", 1.0, 135, {PadControl::Up, PadControl::Left}},
        {"left", 1.0, 180, {PadControl::Left}},
        {"back-left", 1.0, 225, {PadControl::Left, PadControl::Down}},
        {"back", 1.0, 270, {PadControl::Down}},
        {"back-right", 1.0, 315, {PadControl::Down, PadControl::Right}},
        {"22 degrees stays right", 1.0, 22, {PadControl::Right}},
        {"23 degrees is forward-right", 1.0, 23, {PadControl::Right, PadControl::Up}},
        {"-22 degrees stays right", 1.0, -22, {PadControl::Right}},
        {"-23 degrees is back-right", 1.0, -23, {PadControl::Right, PadControl::Down}},
        {"67 degrees is forward-right", 1.0, 67, {PadControl::Right, PadControl::Up}},
        {"68 degrees is forward", 1.0, 68, {PadControl::Up}},
    };
    for (const ArrowCase& c : cases) {
        const auto [x, y] = StickAt(c.tilt, c.degrees);
        EXPECT_EQ(StickArrows(x, y), Controls(c.arrows)) << c.name;
    }
    // The very ends of SDL's range.
    EXPECT_EQ(StickArrows(-32768, -32768), Controls({PadControl::Up, PadControl::Left}));
}

// Up from the d-pad and Down from the stick are both reported: opposite arrows are merged, not
// cancelled.
TEST(PadFoldingTest, DpadAndStickShareTheArrowsAndTheTriggerFiresPastItsThreshold) {
    PadReading pad;
    pad.buttons.set(SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad.buttons.set(SDL_CONTROLLER_BUTTON_B);
    pad.axes[SDL_CONTROLLER_AXIS_LEFTY] = FULL;
    // Below the threshold by the smallest step SDL reports.
    const auto threshold = static_cast<int16_t>(std::ceil(TRIGGER_THRESHOLD * FULL));
    // The threshold is rounded up to the first whole axis value that reaches it. One step less
    // must leave the trigger out of the set, and the value itself must count as held.
    pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = static_cast<int16_t>(threshold - 1);
    EXPECT_EQ(HeldControls(pad), Controls({PadControl::Up, PadControl::Down, PadControl::B}));

    pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = threshold;
    EXPECT_TRUE(Holds(HeldControls(pad), PadControl::Trigger));
    // The left trigger and the right stick press nothing.
    PadReading other;
    // These axes are tried on a fresh reading, so that the buttons set above cannot hide a control
    // they press by mistake.
    other.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = FULL;
    other.axes[SDL_CONTROLLER_AXIS_RIGHTX] = FULL;
    EXPECT_TRUE(HeldControls(other).none());
}

struct LookCase {
    const char* name;
    double tilt;
    double degrees;
    float expectedSpeed;
};

// The speed is the full speed times the square of the share of the way from the dead zone to full
// tilt. The 0.5625 is 0.75 squared, for a dead zone of a quarter; halfway along the rest, the
// share is a half and the speed a quarter. Past full tilt the speed stops growing, so a corner
// turns no faster than a straight push.
TEST(PadFoldingTest, RightStickTurnsPastItsDeadZoneAlongTheSquareCurve) {
    const LookCase cases[] = {
        {"rest", 0.0, 0, 0.0f},
        {"just inside", LOOK_DEAD_ZONE - 0.002, 30, 0.0f},
        {"just past", LOOK_DEAD_ZONE + 0.02, 30, LOOK_COUNTS_PER_SECOND * 0.02f * 0.02f / 0.5625f},
        {"half way past the dead zone", (1 + LOOK_DEAD_ZONE) / 2, 200, LOOK_COUNTS_PER_SECOND / 4},
        {"full tilt", 1.0, 90, LOOK_COUNTS_PER_SECOND},
        // A square gate lets the corners reach 1.41.
        {"corner of a square gate", std::sqrt(2.0), 45, LOOK_COUNTS_PER_SECOND},
    };
    for (const LookCase& c : cases) {
        const auto [x, y] = StickAt(c.tilt, c.degrees);
        const LookRate rate = LookRateOf(x, y);
        // The length is compared apart from the direction, so a curve applied to each axis on its
        // own would fail at the slanted angles.
        EXPECT_NEAR(std::hypot(rate.x, rate.y), c.expectedSpeed, 0.5f) << c.name;
        if (c.expectedSpeed > 0) {
            // Right turns right (positive x), up looks up (negative y, as
            // a mouse pushed forward).
            const double radians = c.degrees * PI / 180.0;
            // Both angles go through atan2, so they fold into the same range: 200 degrees becomes
            // -160 on both sides. Compared as written, they would differ by a whole turn.
            EXPECT_NEAR(std::atan2(-rate.y, rate.x), std::atan2(std::sin(radians), std::cos(radians)), 0.001)
                << c.name;
        }
    }
}

// The rate is the one across; the test gives y half of it with the opposite sign. The seconds are
// the total, shared out evenly over the frames.
struct CarryCase {
    const char* name;
    float rate;
    double seconds;
    int frames;
    MouseCounts expected;
};

// The stick is turned right and a little up: x and y carry apart.
TEST(PadFoldingTest, FractionsCarrySoTheTurnDoesNotDependOnTheFrameRate) {
    // Totals are cut towards zero: 333 counts a second for 0.2 seconds is 66.6 across and -33.3
    // up, so 66 and -33 however many reads share it. Over a thousand reads each adds about 0.07,
    // which would come to nothing without the carry. In the last case two seconds in a single read
    // count as 0.25, so a hang does not spin the view.
    const CarryCase cases[] = {
        {"one read", 333.0f, 0.2, 1, {66, -33}},
        {"seven reads", 333.0f, 0.2, 7, {66, -33}},
        {"a thousand reads of a fifth of a count", 333.0f, 0.2, 1000, {66, -33}},
        {"leftward and down", -333.0f, 0.2, 1000, {-66, 33}},
        {"slower than a count a read", 10.0f, 0.999, 4000, {9, -4}},
        {"full tilt for 60 frames", LOOK_COUNTS_PER_SECOND, 0.999, 60, {1022, -511}},
        {"a stall counts as a quarter second", LOOK_COUNTS_PER_SECOND, 2.0, 1, {256, -128}},
    };
    for (const CarryCase& c : cases) {
        // The carry starts at zero for each case and lives through all its frames; x and y have a
        // place each.
        std::array<double, 2> carry = {};
        MouseCounts total;
        for (int frame = 0; frame < c.frames; ++frame) {
            const MouseCounts counts = TakeWholeCounts({c.rate, -c.rate / 2}, c.seconds / c.frames, carry);
            total.x += counts.x;
            total.y += counts.y;
            // A whole count left in the carry would be one the game should already have had, so
            // what stays behind must be less than 1 in either direction.
            EXPECT_LT(std::abs(carry[0]), 1.0) << c.name;
            EXPECT_LT(std::abs(carry[1]), 1.0) << c.name;
        }
        EXPECT_EQ(total.x, c.expected.x) << c.name;
        EXPECT_EQ(total.y, c.expected.y) << c.name;
    }
}

struct MeaningCase {
    PadControl control;
    bool inRound;
    int key;  // 0: none
    bool fire;
};

// OutputsOf is called without choices here, so these are the default meanings. A changes from
// Return to the fire button when a round begins, B does nothing in a round, and the trigger fires
// in both places.
TEST(PadFoldingTest, EachControlMeansAKeyOrTheFireButtonInTheMenuAndInARound) {
    using platform::KEY_DOWN, platform::KEY_ESCAPE, platform::KEY_LEFT, platform::KEY_RETURN,
        platform::KEY_RIGHT, platform::KEY_UP;
    const MeaningCase cases[] = {
        {PadControl::A, false, KEY_RETURN, false},     {PadControl::A, true, 0, true},
        {PadControl::B, false, KEY_ESCAPE, false},     {PadControl::B, true, 0, false},
        {PadControl::Start, false, KEY_ESCAPE, false}, {PadControl::Start, true, KEY_ESCAPE, false},
        {PadControl::Back, false, KEY_ESCAPE, false},  {PadControl::Back, true, KEY_ESCAPE, false},
        {PadControl::Up, true, KEY_UP, false},         {PadControl::Down, false, KEY_DOWN, false},
        {PadControl::Left, true, KEY_LEFT, false},     {PadControl::Right, false, KEY_RIGHT, false},
        {PadControl::Trigger, false, 0, true},         {PadControl::Trigger, true, 0, true},
    };
    for (const MeaningCase& c : cases) {
        const PadOutputs out = OutputsOf(Controls({c.control}), c.inRound);
        const std::string name = "control " + std::to_string(static_cast<int>(c.control)) +
                                 (c.inRound ? " in a round" : " in the menu");
        // Counting the keys as well as testing the expected one catches a control that presses a
        // second key besides its own.
        EXPECT_EQ(out.keys.count(), c.key == 0 ? 0u : 1u) << name;
        if (c.key != 0) {
            EXPECT_TRUE(out.keys.test(static_cast<size_t>(c.key))) << name;
        }
        EXPECT_EQ(out.fire, c.fire) << name;
    }
    // Held together, they add up.
    const PadOutputs together = OutputsOf(Controls({PadControl::Up, PadControl::Left, PadControl::A}), true);
    EXPECT_TRUE(together.keys.test(KEY_UP) && together.keys.test(KEY_LEFT) && together.fire);
}

// The arguments are the new strength, the time now, and the strength and end time of the rumble
// that is running. A weaker one has to wait, an equal one may take over at once, and at the end
// time itself the old one no longer counts.
TEST(PadFoldingTest, ARumbleNeverCutsAStrongerOneShort) {
    struct Case {
        float strength;
        uint64_t now;
        bool replaces;
    } cases[] = {
        {0.3f, 100, false},  // weaker, while the strong one runs
        {1.0f, 100, true},   // as strong
        {0.3f, 500, true},   // the strong one has ended
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RumbleReplaces(c.strength, c.now, 1.0f, 500), c.replaces) << c.strength << " at " << c.now;
    }
}

// An empty or relative XDG_CONFIG_HOME is treated as unset, and .config under the home folder is
// used instead. With neither a usable configuration folder nor a home, the result is an empty
// path.
TEST(PadFoldingTest, ThePlayersMappingsLiveInTheConfigurationFolder) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        std::string file;
    } cases[] = {
        {"/cfg", "/home/ann", "/cfg/tarvex/gamecontrollerdb.txt"},
        {nullptr, "/home/ann", "/home/ann/.config/tarvex/gamecontrollerdb.txt"},
        {"", "/home/ann", "/home/ann/.config/tarvex/gamecontrollerdb.txt"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/tarvex/gamecontrollerdb.txt"},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // The null pointers are replaced before they are printed, because a null char pointer must
        // not be streamed.
        EXPECT_EQ(PadMappingFile(c.xdgConfigHome, c.home), c.file)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
