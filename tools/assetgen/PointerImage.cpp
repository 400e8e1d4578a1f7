// The pointing hand shown over the start window's "ENTER" and "LEAVE": a
// white hand with a black outline, index finger up, on a key colour that
// the start window turns transparent. Its hot spot, the tip of the index
// finger, is at (12, 4).
#include <array>

#include "Families.h"
#include "Image.h"

namespace assetgen {

static constexpr int POINTER_SIZE = 32;
// Magenta, which the hand never uses; the start window makes it see-through.
static const Color POINTER_TRANSPARENT = Rgb(255, 0, 255);

struct Box {
    int Left;
    int Top;
    int Right;   // inclusive
    int Bottom;  // inclusive
};

// The hand as a union of boxes; each finger's two top corners are cut off
// to round it.
static constexpr std::array<Box, 4> FINGERS = {{
    {10, 4, 14, 20},   // index
    {14, 11, 18, 20},  // middle
    {18, 12, 22, 20},  // ring
    {22, 14, 25, 21},  // little
}};
static constexpr std::array<Box, 4> BODY = {{
    {10, 19, 25, 25},  // palm
    {11, 26, 24, 26},
    {12, 27, 23, 29},  // wrist
    {6, 17, 9, 21},    // thumb
}};

static bool InBox(const Box& box, int x, int y) {
    return x >= box.Left && x <= box.Right && y >= box.Top && y <= box.Bottom;
}

static bool IsCutCorner(const Box& finger, int x, int y) {
    return y == finger.Top && (x == finger.Left || x == finger.Right);
}

static bool InsideHand(int x, int y) {
    for (const Box& finger : FINGERS) {
        if (InBox(finger, x, y) && !IsCutCorner(finger, x, y)) {
            return true;
        }
    }
    for (const Box& part : BODY) {
        if (InBox(part, x, y)) {
            return true;
        }
    }
    // The thumb's joint, a diagonal step from the thumb into the palm.
    return y >= 20 && y <= 24 && x >= 9 && x <= 10 + (y - 20);
}

static bool OnOutline(int x, int y) {
    if (!InsideHand(x, y)) {
        return false;
    }
    const bool edge =
        !InsideHand(x - 1, y) || !InsideHand(x + 1, y) || !InsideHand(x, y - 1) || !InsideHand(x, y + 1);
    // The lines between the fingers, down to the knuckles.
    const bool between = (x == 14 || x == 18 || x == 22) && y <= 18;
    return edge || between;
}

static Image Pointer() {
    Image image(POINTER_SIZE, POINTER_SIZE, POINTER_TRANSPARENT);
    for (int y = 0; y < POINTER_SIZE; y++) {
        for (int x = 0; x < POINTER_SIZE; x++) {
            if (OnOutline(x, y)) {
                image.Set(x, y, Rgb(0, 0, 0));
            } else if (InsideHand(x, y)) {
                image.Set(x, y, Rgb(255, 255, 255));
            }
        }
    }
    return image;
}

void WritePointer(const OutputFolder& out) { out.WriteBytes("Start/Pointer.bmp", EncodeBitmap(Pointer())); }

}  // namespace assetgen
