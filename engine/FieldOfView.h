#pragma once
// The view's angles on both axes. The game's own view is a quarter turn on
// both axes, whatever the picture's shape. A player who names an angle names
// the horizontal one of a 4:3 picture; a wider picture keeps that picture's
// vertical angle and sees more at the sides.
#include <cstdint>
#include <optional>

// Radians; a quarter turn as the game has always used it.
inline constexpr float FIXED_FIELD_OF_VIEW = 1.570795f;

struct FieldOfView {
    float horizontal = FIXED_FIELD_OF_VIEW;
    float vertical = FIXED_FIELD_OF_VIEW;
};

// The angles for a picture of width by height pixels: FIXED_FIELD_OF_VIEW
// on both axes when no angle is given, else the given horizontal degrees
// of a 4:3 picture widened (or narrowed) to the picture's shape with the
// vertical kept. A picture without area counts as 4:3.
FieldOfView FieldOfViewFor(std::optional<float> degreesFor4By3, int32_t width, int32_t height);
