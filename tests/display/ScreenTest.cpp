// What reaches the screen when the chosen size is not the screen's: the
// fixture brings up 640 x 480, the X screen of the display tests is
// 1024 x 768 (tools/setup/xvfb.sh). A four-colour picture flipped to the
// visible surface must stand on the screen itself, read from the X root
// window rather than from a surface, each colour in its own quarter. The
// two sizes share the 4:3 ratio, so a scaling that keeps the picture's
// ratio fills the screen just as a stretching one does.
//
// libX11 is opened at run time: the program reaches X only through SDL.
#include <dlfcn.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "DisplayFixture.h"

// After gtest: Xlib's macros (None, Bool, Status) clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace displaytest;

namespace {

// The few calls of libX11 the test needs.
class XScreenReader {
public:
    XScreenReader() {
        library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            return;
        }
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(library, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(library, "XCloseDisplay"));
        getImage = reinterpret_cast<decltype(getImage)>(dlsym(library, "XGetImage"));
        getGeometry = reinterpret_cast<decltype(getGeometry)>(dlsym(library, "XGetGeometry"));
        defaultRoot = reinterpret_cast<decltype(defaultRoot)>(dlsym(library, "XDefaultRootWindow"));
        if (openDisplay && closeDisplay && getImage && getGeometry && defaultRoot) {
            display = openDisplay(nullptr);
        }
    }
    ~XScreenReader() {
        if (display) {
            closeDisplay(display);
        }
        if (library) {
            dlclose(library);
        }
    }
    XScreenReader(const XScreenReader&) = delete;
    XScreenReader& operator=(const XScreenReader&) = delete;

    bool Ready() const { return display != nullptr; }

    // The whole screen as 0x00RRGGBB, top row first.
    sdlplatform::testing::SurfacePixels Read() const {
        sdlplatform::testing::SurfacePixels screen;
        const Window root = defaultRoot(display);
        Window ignoredRoot;
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
        unsigned int border = 0;
        unsigned int depth = 0;
        getGeometry(display, root, &ignoredRoot, &x, &y, &width, &height, &border, &depth);
        XImage* image = getImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image) {
            return screen;
        }
        screen.width = static_cast<int32_t>(width);
        screen.height = static_cast<int32_t>(height);
        screen.pixels.reserve(static_cast<size_t>(width) * height);
        for (unsigned int row = 0; row < height; ++row) {
            for (unsigned int column = 0; column < width; ++column) {
                const unsigned long pixel =
                    image->f.get_pixel(image, static_cast<int>(column), static_cast<int>(row));
                const auto channel = [&](unsigned long mask) {
                    unsigned long value = pixel & mask;
                    unsigned long top = mask;
                    while (top != 0 && (top & 1) == 0) {
                        value >>= 1;
                        top >>= 1;
                    }
                    return top == 0 ? 0u : static_cast<uint32_t>(value * 255 / top);
                };
                screen.pixels.push_back(channel(image->red_mask) << 16 | channel(image->green_mask) << 8 |
                                        channel(image->blue_mask));
            }
        }
        image->f.destroy_image(image);
        return screen;
    }

private:
    void* library = nullptr;
    Display* display = nullptr;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    XImage* (*getImage)(Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long,
                        int) = nullptr;
    Status (*getGeometry)(Display*, Drawable, Window*, int*, int*, unsigned int*, unsigned int*,
                          unsigned int*, unsigned int*) = nullptr;
    Window (*defaultRoot)(Display*) = nullptr;
};

constexpr uint32_t QUARTERS[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};

// Points of the screen, each with the colour of the quarter it lies in:
// the middle of every quarter and a point near each of the screen's four
// corners and the middle of each edge's halves.
struct Probe {
    int32_t x;
    int32_t y;
    uint32_t expected;
};

std::vector<Probe> ProbesOf(int32_t width, int32_t height) {
    std::vector<Probe> probes;
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 2; ++row) {
            const uint32_t color = QUARTERS[row][column];
            // 1/16, 1/4 and 7/16 of the screen into each quarter from its outer edges.
            for (int32_t sixteenthX : {1, 4, 7}) {
                for (int32_t sixteenthY : {1, 4, 7}) {
                    const int32_t x =
                        column == 0 ? width * sixteenthX / 16 : width - 1 - width * sixteenthX / 16;
                    const int32_t y =
                        row == 0 ? height * sixteenthY / 16 : height - 1 - height * sixteenthY / 16;
                    probes.push_back({x, y, color});
                }
            }
        }
    }
    return probes;
}

std::string Mismatches(const sdlplatform::testing::SurfacePixels& screen) {
    std::ostringstream out;
    for (const Probe& probe : ProbesOf(screen.width, screen.height)) {
        const uint32_t seen = screen.At(probe.x, probe.y);
        if (!NearColor(seen, probe.expected, 8)) {
            out << std::hex << " (" << std::dec << probe.x << "," << probe.y << "): " << std::hex << seen
                << " instead of " << probe.expected << ";";
        }
    }
    return out.str();
}

TEST_F(DisplayTest, A640By480PictureFlippedReachesTheWholeScreenWithEachQuarterInPlace) {
    XScreenReader reader;
    ASSERT_TRUE(reader.Ready()) << "libX11 or the X display could not be opened";
    const sdlplatform::testing::SurfacePixels before = reader.Read();
    ASSERT_EQ(before.width, 1024) << "the display tests expect a 1024 x 768 screen";
    ASSERT_EQ(before.height, 768) << "the display tests expect a 1024 x 768 screen";

    // The window manager may take a moment to lay the full-screen window
    // over the screen. The game flips every frame, so a picture flipped
    // before that is drawn again: draw, flip and look until the quarters
    // show or five seconds pass.
    platform::Renderer& renderer = *engine->Renderer;
    std::string mismatches;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        renderer.BeginScene();
        for (int column = 0; column < 2; ++column) {
            for (int row = 0; row < 2; ++row) {
                const platform::Rect quarter{column * SCREEN_WIDTH / 2, row * SCREEN_HEIGHT / 2,
                                             (column + 1) * SCREEN_WIDTH / 2, (row + 1) * SCREEN_HEIGHT / 2};
                renderer.Clear(quarter, platform::CLEAR_TARGET, 0xFF000000 | QUARTERS[row][column], 1.0f);
            }
        }
        renderer.EndScene();
        engine->Primary->Flip();
        platform->Windows().ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        mismatches = Mismatches(reader.Read());
    } while (!mismatches.empty() && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(mismatches, "") << "the screen does not show the picture's four quarters in place";
}

}  // namespace
