#include "engine/platform/test/TestPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testplatform {

using namespace platform;

namespace {

void AbortOnUnfiredFailures(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::fprintf(stderr, "testplatform: a failure was planned for %s, but no call of that name came\n",
                     name.c_str());
    }
    std::abort();
}

UnfiredFailureReporter unfiredFailureReporter = AbortOnUnfiredFailures;

}  // namespace

UnfiredFailureReporter ReportUnfiredFailures(UnfiredFailureReporter reporter) {
    const UnfiredFailureReporter previous = unfiredFailureReporter;
    unfiredFailureReporter = reporter != nullptr ? reporter : AbortOnUnfiredFailures;
    return previous;
}

TestWorld::~TestWorld() {
    const std::vector<std::string> unfired = UnfiredFailures();
    if (!unfired.empty()) {
        unfiredFailureReporter(unfired);
    }
}

void TestWorld::Enter(const std::string& name, const std::string& detail) {
    calls.push_back(detail.empty() ? name : name + "(" + detail + ")");
    if (onCall) {
        onCall(calls.back());
    }
    FailIfPlanned(name);
}

void TestWorld::FailIfPlanned(const std::string& name) {
    const auto planned = failures.find(name);
    if (planned == failures.end() || planned->second == 0) {
        return;
    }
    if (planned->second > 0) {
        --planned->second;
    }
    firedFailures.insert(name);
    throw PlatformError(name + " refused (planned by the test)");
}

std::vector<std::string> TestWorld::UnfiredFailures() const {
    std::vector<std::string> unfired;
    for (const auto& [name, count] : failures) {
        if (count != 0 && firedFailures.count(name) == 0) {
            unfired.push_back(name);
        }
    }
    return unfired;
}

int TestWorld::CountCalls(const std::string& prefix) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.compare(0, prefix.size(), prefix) == 0;
    }));
}

KeyboardState Keys(std::initializer_list<int> down) {
    KeyboardState keys = {};
    for (const int code : down) {
        keys[static_cast<size_t>(code)] = 0x80;
    }
    return keys;
}

namespace {

bool IsBitmapFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char magic[2] = {};
    return file.read(magic, 2) && magic[0] == 'B' && magic[1] == 'M';
}

class TestSurface : public Surface {
public:
    TestSurface(TestWorld& world, std::string name, int32_t width, int32_t height)
        : world(world), name(std::move(name)), width(width), height(height) {}

    std::shared_ptr<Surface> GetAttachedSurface(uint32_t caps) override {
        world.Enter("Surface.GetAttachedSurface");
        for (const auto& attached : attachments) {
            if (caps == CAPS_BACKBUFFER && attached->name == "BackBuffer") {
                return attached;
            }
        }
        throw PlatformError("no attached surface with these caps");
    }
    void AddAttachedSurface(const std::shared_ptr<Surface>& surface) override {
        world.Enter("Surface.AddAttachedSurface");
        attachments.push_back(std::static_pointer_cast<TestSurface>(surface));
    }
    void SetFont(const FontDesc& newFont) override {
        world.Enter("Surface.SetFont", name);
        font = newFont;
    }
    void SetForeColor(uint32_t color) override {
        world.Enter("Surface.SetForeColor", name);
        foreColor = color;
    }
    uint32_t GetForeColor() const override { return foreColor; }
    void DrawText(int32_t x, int32_t y, const std::string& text) override {
        world.Enter("Surface.DrawText", name);
        world.texts.push_back(TextCall{name, x, y, text, foreColor});
    }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        world.Enter("Surface.DrawLine", name);
        world.lines.push_back(LineCall{name, x1, y1, x2, y2, foreColor});
    }
    void Blt(Surface& source) override {
        world.Enter("Surface.Blt", name + "<-" + static_cast<TestSurface&>(source).name);
    }
    void Flip() override {
        world.Enter("Surface.Flip", name);
        ++world.flips;
    }
    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }

    TestWorld& world;
    const std::string name;
    FontDesc font;
    uint32_t foreColor = 0;
    std::vector<std::shared_ptr<TestSurface>> attachments;

private:
    int32_t width;
    int32_t height;
};

class TestDevice : public Device {
public:
    explicit TestDevice(TestWorld& world) : world(world) {}

    void SetViewport(const Viewport&) override { world.Enter("Device.SetViewport"); }
    void SetTextureStageState(int32_t, int32_t state, int32_t value) override {
        world.Enter("Device.SetTextureStageState", std::to_string(state) + "=" + std::to_string(value));
    }
    void SetRenderState(int32_t state, uint32_t value) override {
        world.Enter("Device.SetRenderState", std::to_string(state) + "=" + std::to_string(value));
        if (state == RENDERSTATE_CULLMODE) {
            world.currentCull = value;
        }
    }
    void SetTransform(int32_t type, const Matrix& matrix) override {
        world.Enter("Device.SetTransform", std::to_string(type));
        world.transforms[type] = matrix;
    }
    void SetLight(int32_t index, const LightRecord& light) override {
        world.Enter("Device.SetLight", std::to_string(index));
        world.lights[index].light = light;
    }
    LightRecord GetLight(int32_t index) override {
        world.Enter("Device.GetLight", std::to_string(index));
        return world.lights[index].light;
    }
    void LightEnable(int32_t index, bool on) override {
        world.Enter("Device.LightEnable", std::to_string(index) + (on ? "=on" : "=off"));
        world.lights[index].enabled = on;
    }
    bool GetLightEnable(int32_t index) override {
        world.Enter("Device.GetLightEnable", std::to_string(index));
        return world.lights[index].enabled;
    }
    void SetMaterial(const MaterialRecord& material) override {
        world.Enter("Device.SetMaterial");
        world.currentMaterial = material;
    }
    void SetTexture(int32_t, const std::shared_ptr<Surface>& texture) override {
        const std::string name = texture ? static_cast<TestSurface&>(*texture).name : "";
        world.Enter("Device.SetTexture", name);
        world.currentTexture = name;
    }
    std::vector<PixelFormat> GetTextureFormatsEnum() override {
        world.Enter("Device.GetTextureFormatsEnum");
        return {PixelFormat{0x40, 0, 0}};
    }
    void BeginScene() override { world.Enter("Device.BeginScene"); }
    void Clear(const std::vector<Rect>&, uint32_t flags, uint32_t color, float, uint32_t) override {
        world.Enter("Device.Clear", std::to_string(flags) + "," + std::to_string(color));
    }
    void DrawPrimitive(int32_t, uint32_t, const Vertex* vertices, int32_t count) override {
        world.Enter("Device.DrawPrimitive", std::to_string(count));
        world.draws.push_back(DrawCall{world.currentTexture, world.currentMaterial, world.currentCull,
                                       std::vector<Vertex>(vertices, vertices + count)});
    }
    void EndScene() override { world.Enter("Device.EndScene"); }

private:
    TestWorld& world;
};

class TestDisplay : public Display {
public:
    explicit TestDisplay(TestWorld& world) : world(world) {}

    void SetCooperativeLevel(int32_t flags) override {
        world.Enter("Display.SetCooperativeLevel", std::to_string(flags));
    }
    void SetDisplayMode(int32_t width, int32_t height, int32_t) override {
        world.Enter("Display.SetDisplayMode", std::to_string(width) + "x" + std::to_string(height));
        screenWidth = width;
        screenHeight = height;
    }
    void RestoreDisplayMode() override { world.Enter("Display.RestoreDisplayMode"); }
    std::vector<DisplayMode> GetDisplayModesEnum() override {
        world.Enter("Display.GetDisplayModesEnum");
        return world.modes;
    }
    std::shared_ptr<Surface> CreateSurface(const SurfaceDesc& desc) override {
        world.Enter("Display.CreateSurface", std::to_string(desc.caps));
        if (desc.caps == CAPS_PRIMARY_FLIP_CHAIN) {
            auto primary = std::make_shared<TestSurface>(world, "Primary", screenWidth, screenHeight);
            primary->attachments.push_back(
                std::make_shared<TestSurface>(world, "BackBuffer", screenWidth, screenHeight));
            return primary;
        }
        return std::make_shared<TestSurface>(world, "Surface", desc.width, desc.height);
    }
    std::shared_ptr<Surface> CreateSurfaceFromFile(const std::string& path, const SurfaceDesc&) override {
        world.Enter("Display.CreateSurfaceFromFile", std::filesystem::path(path).filename().string());
        if (!IsBitmapFile(path)) {
            throw PlatformError("cannot load bitmap " + path);
        }
        return std::make_shared<TestSurface>(world, std::filesystem::path(path).filename().string(), 64, 64);
    }
    std::vector<std::string> GetDevicesEnum() override {
        world.Enter("Display.GetDevicesEnum");
        return world.devices;
    }
    std::vector<PixelFormat> GetEnumZBufferFormats(const std::string&) override {
        world.Enter("Display.GetEnumZBufferFormats");
        return world.zFormats;
    }
    std::shared_ptr<Device> CreateDevice(const std::string& guid, Surface&) override {
        world.Enter("Display.CreateDevice", guid);
        return std::make_shared<TestDevice>(world);
    }

private:
    TestWorld& world;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
};

class TestInputDevice : public InputDevice {
public:
    TestInputDevice(TestWorld& world, std::string name) : world(world), name(std::move(name)) {}

    void SetCommonDataFormat(int32_t) override { world.Enter(name + ".SetCommonDataFormat"); }
    void SetCooperativeLevel(int32_t) override { world.Enter(name + ".SetCooperativeLevel"); }
    void Acquire() override { world.Enter(name + ".Acquire"); }
    void Unacquire() override { world.Enter(name + ".Unacquire"); }
    void GetDeviceStateKeyboard(KeyboardState& keys) override {
        world.Enter(name + ".GetDeviceStateKeyboard");
        if (world.keyboardReads.empty()) {
            keys = world.heldKeys;
            return;
        }
        keys = world.keyboardReads.front();
        world.keyboardReads.pop_front();
        world.heldKeys = keys;
    }
    void GetDeviceStateMouse(MouseState& state) override {
        world.Enter(name + ".GetDeviceStateMouse");
        if (world.mouseReads.empty()) {
            state = MouseState{};
            state.buttons = heldButtons;
            return;
        }
        state = world.mouseReads.front();
        world.mouseReads.pop_front();
        heldButtons = state.buttons;
    }

private:
    TestWorld& world;
    const std::string name;
    std::array<uint8_t, 4> heldButtons = {};
};

class TestInput : public Input {
public:
    explicit TestInput(TestWorld& world) : world(world) {}

    int32_t GetDeviceCount(int32_t type) override {
        world.Enter("Input.GetDeviceCount", std::to_string(type));
        return type == INPUT_DEVICE_MOUSE ? world.mouseCount : world.keyboardCount;
    }
    std::shared_ptr<InputDevice> CreateDevice(const std::string& guid) override {
        world.Enter("Input.CreateDevice", guid);
        return std::make_shared<TestInputDevice>(world, guid == GUID_SYSMOUSE ? "Mouse" : "Keyboard");
    }
    PadPresses TakePadPresses() override {
        if (world.padPresses.empty()) {
            return {};
        }
        const PadPresses presses = world.padPresses.front();
        world.padPresses.pop_front();
        return presses;
    }
    // Logged, never failed: a rumble cannot fail the game.
    void Rumble(float strength, uint32_t milliseconds) override {
        char detail[48];
        std::snprintf(detail, sizeof detail, "Input.Rumble(%g,%u)", static_cast<double>(strength),
                      static_cast<unsigned>(milliseconds));
        world.calls.emplace_back(detail);
    }

private:
    TestWorld& world;
};

class TestSoundBuffer : public SoundBuffer {
public:
    TestSoundBuffer(TestWorld& world, std::string name) : world(world), name(std::move(name)) {}

    void Play(int32_t) override {
        world.Enter("Sound.Play", name);
        SoundState& state = world.sounds[name];
        if (!state.playing) {
            ++state.starts;
        }
        state.playing = true;
    }
    void Stop() override {
        world.Enter("Sound.Stop", name);
        world.sounds[name].playing = false;
    }
    void SetCurrentPosition(int32_t) override {
        world.Enter("Sound.SetCurrentPosition", name);
        ++world.sounds[name].rewinds;
    }

private:
    TestWorld& world;
    const std::string name;
};

class TestSound : public Sound {
public:
    explicit TestSound(TestWorld& world) : world(world) {}

    void SetCooperativeLevel(int32_t) override { world.Enter("Sound.SetCooperativeLevel"); }
    std::shared_ptr<SoundBuffer> CreateSoundBufferFromFile(const std::string& path) override {
        const std::string name = std::filesystem::path(path).filename().string();
        world.Enter("Sound.CreateSoundBufferFromFile", name);
        if (!std::filesystem::is_regular_file(path)) {
            throw PlatformError("cannot open wave file " + path);
        }
        world.sounds[name] = SoundState{};
        return std::make_shared<TestSoundBuffer>(world, name);
    }

private:
    TestWorld& world;
};

class TestWindowSystem : public WindowSystem {
public:
    explicit TestWindowSystem(TestWorld& world) : world(world) {}

    void ShowRenderWindow() override { world.Enter("Windows.ShowRenderWindow"); }
    void ProcessEvents() override {
        world.Enter("Windows.ProcessEvents");
        if (world.onProcessEvents) {
            world.onProcessEvents();
        }
    }
    void MessageBox(const std::string& text, MessageIcon icon, const std::string& title) override {
        world.Enter("Windows.MessageBox", text);
        world.messageBoxes.push_back(MessageBoxCall{text, icon, title, platform::FailureCause()});
    }
    void ShowCursor(bool visible) override {
        world.Enter("Windows.ShowCursor", visible ? "true" : "false");
        world.cursorVisible = visible;
    }
    void ChooseScreenAt(int32_t x, int32_t y) override { world.screenPoint = {x, y}; }
    void SetQuitHandler(std::function<void()> handler) override { world.quitHandler = std::move(handler); }
    [[noreturn]] void EndProgram(int status) override {
        world.calls.push_back("Windows.EndProgram(" + std::to_string(status) + ")");
        throw ProgramEnded{status};
    }

private:
    TestWorld& world;
};

class TestClock : public Clock {
public:
    explicit TestClock(TestWorld& world) : world(world) {}

    // A refused reading takes nothing from the script.
    float SecondsSinceMidnight() override {
        world.Enter("Clock.SecondsSinceMidnight");
        if (!world.clockReads.empty()) {
            world.clockNow = world.clockReads.front();
            world.clockReads.pop_front();
            return world.clockNow;
        }
        const float reading = world.clockNow;
        world.clockNow += world.clockStep;
        return reading;
    }

private:
    TestWorld& world;
};

// Scripted values first, then a fixed linear congruential sequence so that
// unscripted draws are still repeatable.
class TestRandom : public RandomSource {
public:
    explicit TestRandom(TestWorld& world) : world(world) {}

    void Seed(float seed) override { state = static_cast<uint32_t>(seed * 1000.0f); }
    float Next() override {
        world.FailIfPlanned("Random.Next");
        if (!world.randomValues.empty()) {
            const float value = world.randomValues.front();
            world.randomValues.pop_front();
            return value;
        }
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }

private:
    TestWorld& world;
    uint32_t state = 12345;
};

}  // namespace

TestPlatform::TestPlatform(std::string programDirectory)
    : programDirectory(std::move(programDirectory)),
      windows(std::make_unique<TestWindowSystem>(world)),
      clock(std::make_unique<TestClock>(world)),
      random(std::make_unique<TestRandom>(world)) {}

std::shared_ptr<Display> TestPlatform::CreateDisplay() {
    world.Enter("Platform.CreateDisplay");
    return std::make_shared<TestDisplay>(world);
}

std::shared_ptr<Input> TestPlatform::CreateInput() {
    world.Enter("Platform.CreateInput");
    return std::make_shared<TestInput>(world);
}

std::shared_ptr<Sound> TestPlatform::CreateSound() {
    world.Enter("Platform.CreateSound");
    return std::make_shared<TestSound>(world);
}

WindowSystem& TestPlatform::Windows() { return *windows; }
Clock& TestPlatform::GameClock() { return *clock; }
RandomSource& TestPlatform::Random() { return *random; }

}  // namespace testplatform
