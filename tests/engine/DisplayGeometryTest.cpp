// The resolutions a display offers and where the picture stands on the
// screen: pure arithmetic fed with tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/DisplayGeometry.h"

namespace {

using platform::DisplayMode;
using platform::Rect;

std::vector<std::pair<int32_t, int32_t>> Sizes(const std::vector<DisplayMode>& modes) {
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (const DisplayMode& mode : modes) {
        sizes.emplace_back(mode.width, mode.height);
    }
    return sizes;
}

// What SDL lists for a 1920 x 1080 monitor: from the largest to the
// smallest, each size at several refresh rates, some below 480 pixels high.
const std::vector<DisplayMode> SDL_ORDER_1080P = {
    {1920, 1080, 24, 60}, {1920, 1080, 24, 50}, {1680, 1050, 24, 60}, {1600, 900, 24, 60},
    {1280, 1024, 24, 75}, {1280, 1024, 24, 60}, {1280, 720, 24, 60},  {1024, 768, 24, 70},
    {1024, 768, 24, 60},  {800, 600, 24, 72},   {800, 600, 24, 60},   {720, 400, 24, 70},
    {640, 480, 24, 75},   {640, 480, 24, 60},   {640, 350, 24, 70},
};

TEST(OfferedDisplayModesTest, AscendingEachSizeOnceWithTheCommonSizesThatFit) {
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {640, 350},  {640, 480},   {720, 400},  {800, 600},  {1024, 768},  {1280, 720},
        {1280, 800}, {1280, 1024}, {1366, 768}, {1600, 900}, {1680, 1050}, {1920, 1080},
    };
    EXPECT_EQ(Sizes(OfferedDisplayModes(SDL_ORDER_1080P, 1920, 1080)), expected);
}

TEST(OfferedDisplayModesTest, OfEachSizeTheFastestListedModeStands) {
    const std::vector<DisplayMode> offered = OfferedDisplayModes(SDL_ORDER_1080P, 1920, 1080);
    EXPECT_EQ(offered.back().refreshRate, 60);
    EXPECT_EQ(offered[7].width, 1280);
    EXPECT_EQ(offered[7].height, 1024);
    EXPECT_EQ(offered[7].refreshRate, 75);
}

TEST(OfferedDisplayModesTest, NothingLargerThanTheDesktopAndTheDesktopAlwaysLast) {
    // A monitor that could show 2560 x 1440 but whose desktop is 1280 x 1024.
    const std::vector<DisplayMode> listed = {
        {2560, 1440, 24, 60}, {1920, 1080, 24, 60}, {1280, 1024, 24, 60}, {1024, 768, 24, 60}};
    const std::vector<std::pair<int32_t, int32_t>> expected = {{640, 480},  {800, 600},  {1024, 768},
                                                               {1280, 720}, {1280, 800}, {1280, 1024}};
    EXPECT_EQ(Sizes(OfferedDisplayModes(listed, 1280, 1024)), expected);
}

TEST(OfferedDisplayModesTest, AnUnlistedDesktopSizeIsOfferedAsTheLargest) {
    // Xvfb lists its one screen size; a mode without a size is no mode.
    const std::vector<DisplayMode> listed = {{0, 0, 24, 0}, {1000, 700, 24, 0}};
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {640, 480}, {800, 600}, {1000, 700}, {1050, 740}};
    EXPECT_EQ(Sizes(OfferedDisplayModes(listed, 1050, 740)), expected);
}

struct FitCase {
    const char* name;
    int32_t pictureWidth, pictureHeight, screenWidth, screenHeight;
    Rect expected;
};

class FittedPictureRectTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedPictureRectTest, LargestRectangleOfThePicturesShapeCentred) {
    const FitCase& c = GetParam();
    const Rect rect = FittedPictureRect(c.pictureWidth, c.pictureHeight, c.screenWidth, c.screenHeight);
    EXPECT_EQ(rect.x1, c.expected.x1);
    EXPECT_EQ(rect.y1, c.expected.y1);
    EXPECT_EQ(rect.x2, c.expected.x2);
    EXPECT_EQ(rect.y2, c.expected.y2);
    // Never outside the screen.
    EXPECT_GE(rect.x1, 0);
    EXPECT_GE(rect.y1, 0);
    EXPECT_LE(rect.x2, c.screenWidth);
    EXPECT_LE(rect.y2, c.screenHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FittedPictureRectTest,
    ::testing::Values(
        // 4:3 on 16:9: bars left and right, 240 pixels each.
        FitCase{"FourThreeOnSixteenNine", 1024, 768, 1920, 1080, {240, 0, 1680, 1080}},
        FitCase{"SmallFourThreeOnSixteenNine", 640, 480, 1366, 768, {171, 0, 1195, 768}},
        // 16:9 on 4:3: bars above and below.
        FitCase{"SixteenNineOnFourThree", 1280, 720, 1024, 768, {0, 96, 1024, 672}},
        FitCase{"SixteenTenOnFourThree", 1280, 800, 800, 600, {0, 50, 800, 550}},
        // Equal sizes and equal shapes: the whole screen.
        FitCase{"EqualSizes", 800, 600, 800, 600, {0, 0, 800, 600}},
        FitCase{"SameShapeSmaller", 1280, 720, 1920, 1080, {0, 0, 1920, 1080}},
        // A picture larger than the screen shrinks onto it.
        FitCase{"LargerSixteenNineOnFourThree", 2560, 1440, 1024, 768, {0, 96, 1024, 672}},
        FitCase{"LargerFourThreeOnSixteenNine", 1600, 1200, 1366, 768, {171, 0, 1195, 768}},
        FitCase{"LargerSameShape", 3840, 2160, 1920, 1080, {0, 0, 1920, 1080}},
        // 5:4 on 16:10, an odd bar width: the extra pixel goes right.
        FitCase{"FiveFourOnSixteenTen", 1280, 1024, 1679, 1050, {183, 0, 1496, 1050}},
        // Nothing to scale: the whole screen.
        FitCase{"NoPicture", 0, 0, 1024, 768, {0, 0, 1024, 768}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
