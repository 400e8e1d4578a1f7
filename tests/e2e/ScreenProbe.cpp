// Reads the X display's root window for the end-to-end scripts, which have
// no image tools of their own:
//   tarvex_screen_probe count R G B   pixels of exactly that colour
//   tarvex_screen_probe checksum      a hash of every pixel
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

int Shift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

struct Rgb {
    unsigned long r, g, b;
};

Rgb PixelAt(XImage* image, int x, int y) {
    const unsigned long pixel = XGetPixel(image, x, y);
    return {(pixel & image->red_mask) >> Shift(image->red_mask),
            (pixel & image->green_mask) >> Shift(image->green_mask),
            (pixel & image->blue_mask) >> Shift(image->blue_mask)};
}

int Usage() {
    std::fprintf(stderr, "usage: tarvex_screen_probe count R G B | checksum\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool count = argc == 5 && std::strcmp(argv[1], "count") == 0;
    const bool checksum = argc == 2 && std::strcmp(argv[1], "checksum") == 0;
    if (!count && !checksum) {
        return Usage();
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tarvex_screen_probe: no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "tarvex_screen_probe: cannot read the screen\n");
        return 1;
    }

    const Rgb wanted = count ? Rgb{std::strtoul(argv[2], nullptr, 10), std::strtoul(argv[3], nullptr, 10),
                                   std::strtoul(argv[4], nullptr, 10)}
                             : Rgb{};
    uint64_t result = count ? 0 : 1469598103934665603ull;
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const Rgb pixel = PixelAt(image, x, y);
            if (count) {
                result += pixel.r == wanted.r && pixel.g == wanted.g && pixel.b == wanted.b;
            } else {
                for (const unsigned long channel : {pixel.r, pixel.g, pixel.b}) {
                    result = (result ^ channel) * 1099511628211ull;
                }
            }
        }
    }
    std::printf("%llu\n", static_cast<unsigned long long>(result));
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
