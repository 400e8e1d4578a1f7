#include "engine/platform/DisplayGeometry.h"

#include <algorithm>
#include <iterator>
#include <tuple>

using platform::DisplayMode;

const std::vector<DisplayMode> COMMON_SCREEN_SIZES = {
    {640, 480},  {800, 600},  {1024, 768},  {1280, 720},  {1280, 800},  {1280, 1024},
    {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160},
};

std::vector<DisplayMode> OfferedDisplayModes(const std::vector<DisplayMode>& listed, int32_t desktopWidth,
                                             int32_t desktopHeight) {
    const auto fits = [&](const DisplayMode& mode) {
        return mode.width > 0 && mode.height > 0 && mode.width <= desktopWidth &&
               mode.height <= desktopHeight;
    };
    std::vector<DisplayMode> offered;
    // A mode larger than the desktop would only be drawn large and then
    // shrunk onto it: the desktop's size is the most the screen shows.
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(offered), fits);
    std::copy_if(COMMON_SCREEN_SIZES.begin(), COMMON_SCREEN_SIZES.end(), std::back_inserter(offered), fits);
    if (desktopWidth > 0 && desktopHeight > 0) {
        offered.push_back(DisplayMode{desktopWidth, desktopHeight, 0, 0});
    }
    // Of the entries of one size, the listed one with the deepest colour and
    // highest refresh rate stands first.
    std::stable_sort(offered.begin(), offered.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return std::make_tuple(a.width, a.height, -a.bitsPerPixel, -a.refreshRate) <
               std::make_tuple(b.width, b.height, -b.bitsPerPixel, -b.refreshRate);
    });
    offered.erase(std::unique(offered.begin(), offered.end(),
                              [](const DisplayMode& a, const DisplayMode& b) {
                                  return a.width == b.width && a.height == b.height;
                              }),
                  offered.end());
    return offered;
}

platform::Rect FittedPictureRect(int32_t pictureWidth, int32_t pictureHeight, int32_t screenWidth,
                                 int32_t screenHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) {
        return platform::Rect{0, 0, std::max(screenWidth, 0), std::max(screenHeight, 0)};
    }
    // Compare the ratios by cross-multiplying, in 64 bits: no rounding
    // decides which side gets the bars.
    const int64_t pictureW = pictureWidth;
    const int64_t pictureH = pictureHeight;
    int32_t width = screenWidth;
    int32_t height = screenHeight;
    if (pictureW * screenHeight > pictureH * screenWidth) {
        // Wider than the screen: full width, bars above and below.
        height = static_cast<int32_t>((pictureH * screenWidth + pictureW / 2) / pictureW);
    } else if (pictureW * screenHeight < pictureH * screenWidth) {
        // Narrower: full height, bars left and right.
        width = static_cast<int32_t>((pictureW * screenHeight + pictureH / 2) / pictureH);
    }
    const int32_t x = (screenWidth - width) / 2;
    const int32_t y = (screenHeight - height) / 2;
    return platform::Rect{x, y, x + width, y + height};
}
