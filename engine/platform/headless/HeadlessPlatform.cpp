/*
 * Implements the platform services without a window, sound or input devices, so that a replay runs
 * with nothing drawn or heard. CreateHeadlessPlatform builds the root object, which hands out a
 * new screen, input and sound on each open call but one shared desktop, clock and random source.
 * Drawing is dropped, yet what the game can read back is kept, such as surface sizes, text colour
 * and light slots, and missing files are still refused. Input reads as at rest and the waits
 * return at once, so nothing here paces the caller.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <random>
#include <vector>

using namespace platform;

namespace {

// A picture that takes text, lines and copies and keeps nothing of them.
class HeadlessSurface : public Surface {
public:
    HeadlessSurface(int32_t width, int32_t height, bool flipChain) : width(width), height(height) {
        // The back buffer is built with flipChain false, which ends the recursion: a chain is two
        // surfaces of one size, and the back one refuses BackBuffer and Flip.
        if (flipChain) {
            back = std::make_shared<HeadlessSurface>(width, height, false);
        }
    }

    std::shared_ptr<Surface> BackBuffer() override {
        if (!back) {
            throw PlatformError("only the visible surface of a flip chain has a back buffer");
        }
        return back;
    }
    void AttachDepthBuffer(const DepthFormat&) override {}
    void SetFont(const FontDesc&) override {}
    void SetTextColor(uint32_t color) override { textColor = color; }
    uint32_t TextColor() const override { return textColor; }
    void DrawText(int32_t, int32_t, const std::string&) override {}
    void DrawLine(int32_t, int32_t, int32_t, int32_t) override {}
    void CopyFrom(Surface&) override {}
    void Flip() override {
        if (!back) {
            throw PlatformError("only the visible surface of a flip chain flips");
        }
    }
    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }

private:
    int32_t width;
    int32_t height;
    uint32_t textColor = COLOR_BLACK;
    std::shared_ptr<Surface> back;
};

// Light slots as the real renderer keeps them: any slot from 0 up, made
// when first set or switched.
class HeadlessRenderer : public Renderer {
public:
    void SetViewport(const Viewport&) override {}
    void SetLinearFiltering() override {}
    void SetAmbientLight(uint32_t) override {}
    void SetCullMode(uint32_t) override {}
    void SetTransform(TransformKind, const Matrix&) override {}
    void SetLight(int32_t slot, const LightRecord& light) override {
        Slot(slot).light = light;
        // Marks the slot as holding a light; one that was merely enabled or pinned exists too, but
        // GetLight still refuses it.
        Slot(slot).set = true;
    }
    LightRecord GetLight(int32_t slot) override {
        if (!Slot(slot).set) {
            throw PlatformError("the light slot has never been set");
        }
        return Slot(slot).light;
    }
    void EnableLight(int32_t slot, bool on) override { Slot(slot).enabled = on; }
    bool IsLightEnabled(int32_t slot) override { return Slot(slot).enabled; }
    void PinLight(int32_t slot, bool pinned) override { Slot(slot).pinned = pinned; }
    bool IsLightPinned(int32_t slot) override { return Slot(slot).pinned; }
    void SetMaterial(const MaterialRecord&) override {}
    void SetTexture(const std::shared_ptr<Surface>&) override {}
    void CheckTextureSupport() override {}
    void BeginScene() override {}
    void Clear(const Rect&, uint32_t, uint32_t, float) override {}
    void DrawTriangles(const Vertex*, int32_t count) override {
        if (count <= 0) {
            throw PlatformError("no vertices to draw");
        }
    }
    void EndScene() override {}

private:
    struct LightSlot {
        LightRecord light{};
        bool set = false;
        bool enabled = false;
        bool pinned = false;
    };
    // The light calls all come through here, queries included, so asking about an unseen slot
    // creates it, disabled and unpinned. With no slots yet, slot 3 grows the list to four entries,
    // 0 to 2 left at their defaults. The reference holds only until a higher slot makes the vector
    // grow, so use it at once.
    LightSlot& Slot(int32_t slot) {
        if (slot < 0) {
            throw PlatformError("negative light slot");
        }
        if (static_cast<size_t>(slot) >= slots.size()) {
            slots.resize(static_cast<size_t>(slot) + 1);
        }
        return slots[static_cast<size_t>(slot)];
    }
    std::vector<LightSlot> slots;
};

// A bitmap is looked at only for its size, as a picture needs it.
std::shared_ptr<Surface> LoadBitmapFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // 26 bytes reach just past the height in a BMP header: width at offset 18, height at 22, four
    // bytes each. A shorter file fails the read and is refused like a missing one.
    unsigned char head[26] = {};
    if (!file || !file.read(reinterpret_cast<char*>(head), sizeof head) || head[0] != 'B' || head[1] != 'M') {
        throw PlatformError("bitmap " + path + " could not be loaded");
    }
    // Builds a little-endian 32-bit value whatever the machine's byte order: bytes 80 02 00 00
    // (hex) give 640. The top byte is made unsigned first, because its high bit would not fit a
    // signed int after the shift.
    const auto field = [&head](int at) {
        return static_cast<int32_t>(head[at] | (head[at + 1] << 8) | (head[at + 2] << 16) |
                                    (static_cast<uint32_t>(head[at + 3]) << 24));
    };
    // A negative height marks a BMP stored top row first, so -480 becomes a surface 480 high.
    const int32_t height = field(22);
    return std::make_shared<HeadlessSurface>(field(18), height < 0 ? -height : height, false);
}

// The size given at creation is the one mode listed until EnterFullScreen replaces it. A flip
// chain takes the size current when it is made and keeps it, so enter full screen first.
class HeadlessScreen : public Screen {
public:
    HeadlessScreen(int32_t width, int32_t height) : width(width), height(height) {}

    std::vector<DisplayMode> ListModes() override { return {DisplayMode{width, height, 32, 60}}; }
    std::vector<RendererKind> ListRenderers() override { return {RendererKind::Hardware}; }
    void EnterFullScreen(int32_t newWidth, int32_t newHeight) override {
        if (newWidth <= 0 || newHeight <= 0) {
            throw PlatformError("a display mode needs a positive width and height");
        }
        width = newWidth;
        height = newHeight;
    }
    void LeaveFullScreen() override {}
    // A replay runs as fast as it can.
    void PaceFlips(int32_t, bool) override {}
    std::shared_ptr<Surface> CreateFlipChain() override {
        return std::make_shared<HeadlessSurface>(width, height, true);
    }
    std::vector<DepthFormat> ListDepthFormats(RendererKind) override { return {DepthFormat{24, 0}}; }
    std::shared_ptr<Surface> LoadBitmap(const std::string& path, BitmapUse) override {
        return LoadBitmapFile(path);
    }
    // The renderer keeps no link to its target and starts without light slots, so lights do not
    // carry over from one renderer to the next.
    std::shared_ptr<Renderer> CreateRenderer(RendererKind, Surface&) override {
        return std::make_shared<HeadlessRenderer>();
    }

private:
    int32_t width;
    int32_t height;
};

class RestingKeyboard : public Keyboard {
public:
    // Overwrites the whole array, so a key the caller had marked as down does not linger.
    void Read(KeyboardState& keys) override { keys.fill(0); }
};

class RestingMouse : public Mouse {
public:
    void Capture() override {}
    void Release() override {}
    void Read(MouseState& state) override { state = MouseState{}; }
};

class HeadlessInput : public Input {
public:
    int32_t CountKeyboards() override { return 1; }
    int32_t CountMice() override { return 1; }
    std::shared_ptr<Keyboard> OpenKeyboard() override { return std::make_shared<RestingKeyboard>(); }
    std::shared_ptr<Mouse> OpenMouse() override { return std::make_shared<RestingMouse>(); }
    PadPresses TakePadPresses() override { return {}; }
    void Rumble(float, uint32_t) override {}
    void ApplySettings(const InputSettings&) override {}
    std::optional<std::string> NextControl(uint32_t) override { return std::nullopt; }
};

class SilentEffect : public SoundEffect {
public:
    void PlayLooping() override {}
    void Stop() override {}
    void Rewind() override {}
};

class SilentSound : public Sound {
public:
    std::shared_ptr<SoundEffect> LoadEffect(const std::string& path) override {
        // Opened only to learn whether the file can be read; the temporary stream closes again at
        // once and the contents are not looked at.
        if (!std::ifstream(path, std::ios::binary)) {
            throw PlatformError("sound " + path + " could not be loaded");
        }
        return std::make_shared<SilentEffect>();
    }
    void SetVolume(float) override {}
};

// No desktop: a message goes to stderr, and the end of the program is
// thrown so that whoever runs the replay decides what follows.
class HeadlessWindows : public WindowSystem {
public:
    void ShowRenderWindow() override {}
    void ProcessEvents() override {}
    void MessageBox(const std::string& text, MessageIcon, const std::string& title) override {
        std::cerr << title << ": " << text << "\n";
    }
    void ShowCursor(bool) override {}
    void ChooseScreenAt(int32_t, int32_t) override {}
    void SetQuitHandler(std::function<void()>) override {}
    // Throwing keeps the no-return promise, and the status travels in the exception to whoever
    // catches it.
    [[noreturn]] void EndProgram(int status) override { throw ProgramEnded{status}; }
    void WaitForEvent(uint32_t) override {}
    void RestBeforeNextPass() override {}
    void UseWindow(int32_t, int32_t) override {}
};

class LocalClock : public Clock {
public:
    float SecondsSinceMidnight() override {
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&seconds, &local);
        const double fraction =
            std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
        // Local wall-clock time: 01:02:03.5 gives 3600 + 120 + 3 + 0.5 = 3723.5. The sum is a
        // double until this cast; as a float it moves in steps of 1/128 s from 65536 s (18:12:16)
        // on.
        return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + fraction);
    }
};

class UniformRandom : public RandomSource {
public:
    // Whole thousandths of the seed pick the sequence and the rest is cut off: 1.5 and 1.5004 both
    // seed 1500 and give the same draws. Before the first call the engine has its fixed default
    // seed, so runs repeat then too.
    void Seed(float seed) override { engine.seed(static_cast<uint32_t>(seed * 1000.0f)); }
    float Next() override {
        float draw = std::uniform_real_distribution<float>(0.0f, 1.0f)(engine);
        // Rounding to float can make the distribution return exactly 1.0, outside the promised [0,
        // 1); that draw becomes 0.
        return draw < 1.0f ? draw : 0.0f;
    }

private:
    std::mt19937 engine;
};

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform(std::string programDirectory, int32_t width, int32_t height)
        : programDirectory(std::move(programDirectory)), width(width), height(height) {}

    std::shared_ptr<Screen> OpenScreen() override { return std::make_shared<HeadlessScreen>(width, height); }
    std::shared_ptr<Input> OpenInput() override { return std::make_shared<HeadlessInput>(); }
    std::shared_ptr<Sound> OpenSound() override { return std::make_shared<SilentSound>(); }
    // This and the next two return references to members, valid only while the platform lives; its
    // users all draw from one random sequence.
    WindowSystem& Windows() override { return windows; }
    Clock& GameClock() override { return clock; }
    RandomSource& Random() override { return random; }
    std::string ProgramDirectory() const override { return programDirectory; }
    // A replay saves nothing.
    std::string UserDataDirectory() const override { return ""; }

private:
    std::string programDirectory;
    int32_t width;
    int32_t height;
    HeadlessWindows windows;
    LocalClock clock;
    UniformRandom random;
};

}  // namespace

// The caller owns the result. The size is not checked here; it becomes the starting mode of each
// screen opened.
std::unique_ptr<Platform> CreateHeadlessPlatform(const std::string& programDirectory, int32_t width,
                                                 int32_t height) {
    return std::make_unique<HeadlessPlatform>(programDirectory, width, height);
}
