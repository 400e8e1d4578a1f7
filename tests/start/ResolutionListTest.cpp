// The start window's resolution list from what a real display reports: the
// modes in SDL's order (largest first, repeated at other refresh rates, some
// below 480 pixels high) go through the display's list-making and the
// bring-up; the list comes out ascending and its default is the largest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/DisplayGeometry.h"
#include "start/StartScreen.h"
#include "support/FakeStartView.h"
#include "support/GameTestEnvironment.h"

namespace {

// One display to try: what it reports and the list the player should then see. A new case must end
// `expected` with the desktop size, since the test holds the default entry to it.
struct ListCase {
    // Becomes the test's name suffix, so it must be unique among the cases and made of letters and
    // digits.
    const char* name;
    std::vector<platform::DisplayMode> sdlModes;
    int32_t desktopWidth, desktopHeight;
    // Ordered by width, then height: 1280 x 720, 1280 x 800, 1280 x 1024. The comparison is exact,
    // spaces around the "x" included.
    std::vector<std::string> expected;
};

class ResolutionListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ResolutionListTest, AscendingWithoutRepeatsOrLowModesAndTheLargestChosen) {
    const ListCase& c = GetParam();
    GameTestEnvironment env;
    // Must come before LoadStartScreen, which builds the view's entries from these modes.
    env.World().modes = OfferedDisplayModes(c.sdlModes, c.desktopWidth, c.desktopHeight);
    FakeStartView view;

    LoadStartScreen(env.engine, view);

    EXPECT_EQ(view.entries, c.expected);
    // Stops here on an empty list, as the last check indexes into it.
    ASSERT_FALSE(view.entries.empty());
    EXPECT_EQ(view.selected, static_cast<int>(view.entries.size()) - 1);
    // The largest entry is the desktop's size, not the largest mode reported:
    // OldMonitorAtFourThree reports 1280 x 1024, yet index 3 of its four entries is 1024 x 768.
    EXPECT_EQ(view.entries[static_cast<size_t>(view.selected)],
              std::to_string(c.desktopWidth) + " x " + std::to_string(c.desktopHeight));
}

// The expected lists also hold sizes the display did not report, if they fit the desktop:
// XvfbWithOneMode gains 640 x 480 and 800 x 600 below its single mode, and FullHdMonitor gains
// 1600 x 900. LaptopPanel has no 1280 x 800, which is higher than its 768 lines.
INSTANTIATE_TEST_SUITE_P(
    Displays, ResolutionListTest,
    ::testing::Values(
        ListCase{"FullHdMonitor",
                 {{1920, 1080, 32, 60},
                  {1920, 1080, 32, 50},
                  {1920, 1080, 32, 30},
                  {1680, 1050, 32, 60},
                  {1280, 1024, 32, 75},
                  {1280, 1024, 32, 60},
                  {1024, 768, 32, 60},
                  {800, 600, 32, 60},
                  {720, 400, 32, 70},
                  {640, 480, 32, 60},
                  {640, 400, 32, 70}},
                 1920,
                 1080,
                 {"640 x 480", "800 x 600", "1024 x 768", "1280 x 720", "1280 x 800", "1280 x 1024",
                  "1366 x 768", "1600 x 900", "1680 x 1050", "1920 x 1080"}},
        ListCase{"LaptopPanel",
                 {{1366, 768, 24, 60},
                  {1360, 768, 24, 60},
                  {1280, 720, 24, 60},
                  {1024, 768, 24, 60},
                  {800, 600, 24, 60},
                  {800, 600, 24, 56},
                  {640, 480, 24, 60}},
                 1366,
                 768,
                 {"640 x 480", "800 x 600", "1024 x 768", "1280 x 720", "1360 x 768", "1366 x 768"}},
        ListCase{"OldMonitorAtFourThree",
                 {{1280, 1024, 16, 60},
                  {1152, 864, 16, 75},
                  {1024, 768, 16, 85},
                  {1024, 768, 16, 60},
                  {832, 624, 16, 75},
                  {800, 600, 16, 60},
                  {640, 480, 16, 60},
                  {640, 350, 16, 85}},
                 1024,
                 768,
                 {"640 x 480", "800 x 600", "832 x 624", "1024 x 768"}},
        ListCase{
            "XvfbWithOneMode", {{1024, 768, 24, 0}}, 1024, 768, {"640 x 480", "800 x 600", "1024 x 768"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
