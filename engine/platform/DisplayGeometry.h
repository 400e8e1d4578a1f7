#pragma once
// Pure arithmetic of the screen: which resolutions a display offers, and
// where a picture of one size stands on a screen of another. No platform
// calls, so the unit tests feed them tables.
#include <cstdint>
#include <vector>

#include "engine/platform/Platform.h"

// The sizes offered on every display that can hold them, whatever modes the
// display itself lists: the game never changes the video mode, it renders
// at the chosen size and scales the picture onto the desktop.
extern const std::vector<platform::DisplayMode> COMMON_SCREEN_SIZES;

// The modes a display offers, from the modes it lists (in any order, with
// repeats at other depths and refresh rates) and its desktop's size: every
// listed mode and every common size that fits within the desktop, each size
// once, ascending by width, then height. The desktop's own size is always
// among them and is the largest. Sizes below 480 pixels high stay; the
// bring-up drops those.
std::vector<platform::DisplayMode> OfferedDisplayModes(const std::vector<platform::DisplayMode>& listed,
                                                       int32_t desktopWidth, int32_t desktopHeight);

// The largest rectangle with the picture's aspect ratio that fits the
// screen, centred: bars above and below or left and right. x1, y1 is the
// top-left corner, x2, y2 lies one past the bottom-right one. A picture or
// screen without area gives the whole screen.
platform::Rect FittedPictureRect(int32_t pictureWidth, int32_t pictureHeight, int32_t screenWidth,
                                 int32_t screenHeight);
