// Reads the X display's root window, or a screenshot that xwd saved, for the
// end-to-end scripts, which have no image tools of their own:
//   tarvex_screen_probe [-f SHOT.xwd] count R G B [X Y W H]
//       pixels of exactly that colour
//   tarvex_screen_probe [-f SHOT.xwd] near R G B TOLERANCE [X Y W H]
//       pixels whose every channel lies within TOLERANCE of R G B
//   tarvex_screen_probe [-f SHOT.xwd] checksum [X Y W H]
//       a hash of every pixel
//   tarvex_screen_probe [-f SHOT.xwd] differ OTHER.xwd TOLERANCE [X Y W H]
//       pixels where the two pictures differ by more than TOLERANCE in
//       any channel
// Without a rectangle the whole picture counts; a rectangle is clipped to it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The machine's own byte order in Xlib's terms, so that it can be compared with an XImage's
// byte_order.
constexpr int NATIVE_BYTE_ORDER = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;

struct Rgb {
    unsigned long r, g, b;
};

// Counts the zero bits below the mask's lowest set bit: 0xFF0000 gives 16. An empty mask gives 0;
// without the test for it the loop would never end.
int Shift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// A picture as 32-bit pixels with the channel masks of its visual.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    unsigned long redMask = 0, greenMask = 0, blueMask = 0;

    // Takes each channel out with its mask and moves it down to bit 0, so 0x00336699 under 8-bit
    // masks gives 0x33, 0x66, 0x99. Values are not scaled to 8 bits: a five-bit channel runs from
    // 0 to 31. Nothing checks x and y here; callers keep them inside the picture.
    Rgb At(int x, int y) const {
        const uint32_t pixel =
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        return {(pixel & redMask) >> redShift, (pixel & greenMask) >> greenShift,
                (pixel & blueMask) >> blueShift};
    }

    // Sets the masks and their shifts together, since At needs both to agree. Until this has run
    // the masks are zero and every pixel reads as black.
    void TakeMasks(unsigned long red, unsigned long green, unsigned long blue) {
        redMask = red;
        greenMask = green;
        blueMask = blue;
        redShift = Shift(red);
        greenShift = Shift(green);
        blueShift = Shift(blue);
    }

    int redShift = 0, greenShift = 0, blueShift = 0;
};

// Copies the root window into a Picture, so the image and the connection can be released before
// returning. Each early return after the connection is open closes it too.
std::optional<Picture> ReadScreen() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tarvex_screen_probe: no X display\n");
        return std::nullopt;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "tarvex_screen_probe: cannot read the screen\n");
        XCloseDisplay(display);
        return std::nullopt;
    }
    Picture picture{attributes.width, attributes.height, {}};
    picture.TakeMasks(image->red_mask, image->green_mask, image->blue_mask);
    picture.pixels.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        // Rows are stepped by bytes_per_line, not by width times four, because a row may end in
        // padding.
        const char* row = image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = 0; x < picture.width; ++x) {
            // Rows of 32-bit pixels in this machine's order are read
            // directly; XGetPixel costs a call per pixel.
            if (image->bits_per_pixel == 32 && image->byte_order == NATIVE_BYTE_ORDER) {
                uint32_t pixel;
                // Copied rather than read through a cast pointer, as the image data is a plain
                // char buffer.
                std::memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * 4, 4);
                picture.pixels.push_back(pixel);
            } else {
                picture.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)));
            }
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return picture;
}

// Puts four bytes together, most significant first: 00 00 00 64 in hexadecimal gives 100. The cast
// to uint8_t keeps a byte above 0x7F from being sign-extended into the higher bits. The caller
// makes sure that offset + 4 lies within the string.
uint32_t BigEndian32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t index = 0; index < 4; ++index) {
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + index]);
    }
    return value;
}

// An xwd file of a 24- or 32-bit visual: a big-endian header, the window
// name, the colour table, then rows of 32-bit pixels.
std::optional<Picture> ReadXwd(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    constexpr size_t HEADER_FIELDS = 25;
    // A file that cannot be opened leaves the string empty and so ends here as well. Past this
    // check, every header field read below is present.
    if (bytes.size() < HEADER_FIELDS * 4) {
        std::fprintf(stderr, "tarvex_screen_probe: %s is no xwd file\n", path);
        return std::nullopt;
    }
    const auto field = [&](size_t index) { return BigEndian32(bytes, index * 4); };
    const uint32_t headerSize = field(0);
    const uint32_t byteOrder = field(7);
    const uint32_t bitsPerPixel = field(11);
    const uint32_t bytesPerLine = field(12);
    const uint32_t colours = field(19);
    Picture picture{static_cast<int>(field(4)), static_cast<int>(field(5)), {}};
    picture.TakeMasks(field(14), field(15), field(16));
    // The header size counts the window name too, and each colour entry takes 12 bytes: a 111-byte
    // header with 256 colours puts the first pixel at 111 + 3072 = 3183.
    const size_t start = headerSize + static_cast<size_t>(colours) * 12;
    // The loop below steps four bytes per pixel, so other pixel sizes are turned away. A file cut
    // short within its pixel rows fails here too.
    if (bitsPerPixel != 32 ||
        start + static_cast<size_t>(bytesPerLine) * static_cast<size_t>(picture.height) > bytes.size()) {
        std::fprintf(stderr, "tarvex_screen_probe: %s is not a 32-bit xwd picture\n", path);
        return std::nullopt;
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const size_t offset = start + static_cast<size_t>(y) * bytesPerLine + static_cast<size_t>(x) * 4;
            uint32_t pixel = 0;
            for (size_t index = 0; index < 4; ++index) {
                // The file names its own pixel byte order, apart from the big-endian header. The
                // bytes 99 66 33 00 with LSBFirst and 00 33 66 99 with MSBFirst both become
                // 0x00336699.
                const size_t shift = byteOrder == LSBFirst ? index : 3 - index;
                pixel |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + index])) << (8 * shift);
            }
            picture.pixels.push_back(pixel);
        }
    }
    return picture;
}

// Half-open: x1 and y1 are the first column and row outside, so equal edges mean an empty area.
struct Area {
    int x0, y0, x1, y1;
};

// The rectangle from the arguments at `first`, or the whole picture.
std::optional<Area> AreaFrom(const Picture& picture, int argc, char** argv, int first) {
    if (argc == first) {
        return Area{0, 0, picture.width, picture.height};
    }
    // A rectangle is given whole or not at all; one to three numbers, or more than four, yield
    // nothing and main prints the usage.
    if (argc != first + 4) {
        return std::nullopt;
    }
    const int x = std::atoi(argv[first]);
    const int y = std::atoi(argv[first + 1]);
    // The far edge is worked out from the unclipped start, so X -10 with W 30 covers columns 0 to
    // 19, not 0 to 29. A rectangle wholly outside the picture becomes empty.
    return Area{std::clamp(x, 0, picture.width), std::clamp(y, 0, picture.height),
                std::clamp(x + std::atoi(argv[first + 2]), 0, picture.width),
                std::clamp(y + std::atoi(argv[first + 3]), 0, picture.height)};
}

// Goes row by row from the top, left to right; the checksum depends on this order.
void ForEachPixel(const Picture& picture, const Area& area, const std::function<void(const Rgb&)>& visit) {
    for (int y = area.y0; y < area.y1; ++y) {
        for (int x = area.x0; x < area.x1; ++x) {
            visit(picture.At(x, y));
        }
    }
}

// Subtracts the smaller from the larger, because an unsigned difference below zero would wrap to a
// huge value.
unsigned long Distance(unsigned long a, unsigned long b) { return a > b ? a - b : b - a; }

// Returns the exit status for wrong arguments, 2, so that main can pass it straight on; a picture
// that cannot be read or compared ends with 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: tarvex_screen_probe [-f SHOT.xwd] count R G B [X Y W H]\n"
                 "       tarvex_screen_probe [-f SHOT.xwd] near R G B TOLERANCE [X Y W H]\n"
                 "       tarvex_screen_probe [-f SHOT.xwd] checksum [X Y W H]\n"
                 "       tarvex_screen_probe [-f SHOT.xwd] differ OTHER.xwd TOLERANCE [X Y W H]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* shot = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "-f") == 0) {
        shot = argv[2];
        // Drops the option and its file name, so the command is argv[1] and its arguments keep the
        // same indexes with or without -f.
        argc -= 2;
        argv += 2;
    }
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    // The index where the optional rectangle would start, which is also argc when there is none:
    // count has R G B at 2 to 4, hence 5. An unknown command gets -1.
    const int areaArgument = command == "count"      ? 5
                             : command == "near"     ? 6
                             : command == "checksum" ? 2
                             : command == "differ"   ? 4
                                                     : -1;
    if (areaArgument < 0 || argc < areaArgument) {
        return Usage();
    }
    const std::optional<Picture> picture = shot != nullptr ? ReadXwd(shot) : ReadScreen();
    if (!picture) {
        return 1;
    }
    // Clipping needs the picture's size, so a wrong number of rectangle arguments is noticed only
    // after the picture has been read.
    const std::optional<Area> area = AreaFrom(*picture, argc, argv, areaArgument);
    if (!area) {
        return Usage();
    }

    uint64_t result = 0;
    if (command == "differ") {
        const std::optional<Picture> other = ReadXwd(argv[2]);
        // The area was clipped to the first picture only, so equal sizes are what keep the reads
        // from the second one in bounds.
        if (!other || other->width != picture->width || other->height != picture->height) {
            std::fprintf(stderr, "tarvex_screen_probe: %s is not a picture of the same size\n", argv[2]);
            return 1;
        }
        const unsigned long tolerance = std::strtoul(argv[3], nullptr, 10);
        for (int y = area->y0; y < area->y1; ++y) {
            for (int x = area->x0; x < area->x1; ++x) {
                const Rgb a = picture->At(x, y);
                const Rgb b = other->At(x, y);
                // The comparison adds 0 or 1, so a pixel counts once however many channels differ.
                // Each picture uses its own masks, so their channel layouts need not match.
                result += Distance(a.r, b.r) > tolerance || Distance(a.g, b.g) > tolerance ||
                          Distance(a.b, b.b) > tolerance;
            }
        }
    } else if (command == "checksum") {
        result = 1469598103934665603ull;
        // Hashes the separated channels rather than the raw pixel, so bits outside the masks do
        // not matter. The product wraps modulo 2^64, and an empty area prints the starting value.
        ForEachPixel(*picture, *area, [&](const Rgb& pixel) {
            for (const unsigned long channel : {pixel.r, pixel.g, pixel.b}) {
                result = (result ^ channel) * 1099511628211ull;
            }
        });
    } else {
        const Rgb wanted{std::strtoul(argv[2], nullptr, 10), std::strtoul(argv[3], nullptr, 10),
                         std::strtoul(argv[4], nullptr, 10)};
        // An exact count is a near count with tolerance 0. With near, a wanted 200 and tolerance 5
        // accept 195 to 205, both ends included.
        const unsigned long tolerance = command == "near" ? std::strtoul(argv[5], nullptr, 10) : 0;
        ForEachPixel(*picture, *area, [&](const Rgb& pixel) {
            result += Distance(pixel.r, wanted.r) <= tolerance && Distance(pixel.g, wanted.g) <= tolerance &&
                      Distance(pixel.b, wanted.b) <= tolerance;
        });
    }
    // The cast matches %llu, as uint64_t may be unsigned long on some platforms.
    std::printf("%llu\n", static_cast<unsigned long long>(result));
    return 0;
}
