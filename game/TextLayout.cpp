#include "game/TextLayout.h"

#include <cmath>

int16_t RoundToScreen(double value) {
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int16_t>(std::nearbyint(value));
}

int16_t TextCenterX(const Zi3v& engine, int16_t count) {
    // Each character of the HUD font counts its point size less 4 pixels.
    const double characterWidth = static_cast<double>(engine.Screen().Font().pointSize) - 4.0;
    return RoundToScreen(engine.Screen().Size().width / 2.0 - count * characterWidth / 2.0);
}

int16_t TextLineY(const Zi3v& engine, int16_t line, int16_t count, int16_t height) {
    return RoundToScreen(engine.Screen().Size().height / 2.0 - height * (count / 2.0 - line));
}
