/*
 * Widens the view through half-angle tangents, because the angles themselves do not grow in
 * proportion to the picture's width.
 */
#include "engine/FieldOfView.h"

#include <cmath>
#include <numbers>

FieldOfView FieldOfViewFor(std::optional<float> degreesFor4By3, int32_t width, int32_t height) {
    if (!degreesFor4By3) {
        return {};
    }
    const double horizontal4By3 = *degreesFor4By3 * std::numbers::pi / 180.0;
    // For 90 degrees the tangent is 1 and halfHeight 0.75; at 16:9 that gives about 106.3 degrees
    // across and 73.7 down.
    const double halfHeight = std::tan(horizontal4By3 / 2.0) * 3.0 / 4.0;
    const double shape = width > 0 && height > 0 ? static_cast<double>(width) / height : 4.0 / 3.0;
    return {static_cast<float>(2.0 * std::atan(halfHeight * shape)),
            static_cast<float>(2.0 * std::atan(halfHeight))};
}
