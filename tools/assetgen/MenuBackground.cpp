// Data/Background.bmp, the menu's backdrop: a deep blue gradient with a
// faint perspective floor grid, darker toward the corners.
#include <algorithm>
#include <cmath>

#include "Families.h"
#include "Image.h"

namespace assetgen {

static Image MenuBackground() {
    constexpr int width = 640;
    constexpr int height = 480;
    constexpr double horizon = 200.0;
    Image image(width, height);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            Color c = Mix(Rgb(14, 16, 40), Rgb(60, 50, 120),
                          std::clamp(1.0 - std::abs(y - horizon) / horizon, 0.0, 1.0));
            if (y > horizon) {
                // Floor grid 8 units square seen from above the floor: lines
                // one pixel wide, whatever their distance.
                const double depth = 2000.0 / (y - horizon);
                const double across = (x - width / 2.0) * depth / 400.0;
                const double depthPerRow = depth / (y - horizon);
                const double acrossPerColumn = depth / 400.0;
                const double lineZ = std::abs(depth / 8.0 - std::round(depth / 8.0)) * 8.0 / depthPerRow;
                const double lineX =
                    std::abs(across / 8.0 - std::round(across / 8.0)) * 8.0 / acrossPerColumn;
                const double fade = std::clamp((y - horizon) / 120.0, 0.0, 1.0);
                if (lineZ < 0.75 || lineX < 0.75) {
                    c = Mix(c, Rgb(255, 150, 60), 0.55 * fade);
                }
            }
            const double dx = (x - width / 2.0) / (width / 2.0);
            const double dy = (y - height / 2.0) / (height / 2.0);
            image.Set(x, y, c * (1.0 - 0.35 * (dx * dx + dy * dy) / 2.0));
        }
    }
    return image;
}

void WriteMenuBackground(const OutputFolder& out) {
    out.WriteBytes("Data/Background.bmp", EncodeBitmap(MenuBackground()));
}

}  // namespace assetgen
