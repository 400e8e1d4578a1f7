#include "ScriptedPlatform.h"

using namespace platform;

namespace bench {

namespace {

class RecordingDisplay : public Display {
public:
    RecordingDisplay(std::shared_ptr<Display> real, DrawRecorder*& recorder)
        : real(std::move(real)), recorder(recorder) {}

    void SetCooperativeLevel(int32_t flags) override { real->SetCooperativeLevel(flags); }
    void SetDisplayMode(int32_t width, int32_t height, int32_t bits) override {
        real->SetDisplayMode(width, height, bits);
    }
    void RestoreDisplayMode() override { real->RestoreDisplayMode(); }
    std::vector<DisplayMode> GetDisplayModesEnum() override { return real->GetDisplayModesEnum(); }
    std::shared_ptr<Surface> CreateSurface(const SurfaceDesc& desc) override {
        return real->CreateSurface(desc);
    }
    std::shared_ptr<Surface> CreateSurfaceFromFile(const std::string& path,
                                                   const SurfaceDesc& desc) override {
        return real->CreateSurfaceFromFile(path, desc);
    }
    std::vector<std::string> GetDevicesEnum() override { return real->GetDevicesEnum(); }
    std::vector<PixelFormat> GetEnumZBufferFormats(const std::string& guid) override {
        return real->GetEnumZBufferFormats(guid);
    }
    std::shared_ptr<Device> CreateDevice(const std::string& guid, Surface& target) override {
        auto device = std::make_shared<DrawRecorder>(real->CreateDevice(guid, target));
        recorder = device.get();
        return device;
    }

private:
    std::shared_ptr<Display> real;
    DrawRecorder*& recorder;
};

class ScriptedDevice : public InputDevice {
public:
    ScriptedDevice(Pilot*& pilot, bool isKeyboard) : pilot(pilot), isKeyboard(isKeyboard) {}

    void SetCommonDataFormat(int32_t) override {}
    void SetCooperativeLevel(int32_t) override {}
    void Acquire() override {}
    void Unacquire() override {}
    void GetDeviceStateKeyboard(KeyboardState& keys) override {
        if (!isKeyboard) {
            throw PlatformError("not a keyboard");
        }
        keys.fill(0);
        if (pilot) {
            pilot->ReadKeys(keys);
        }
    }
    void GetDeviceStateMouse(MouseState& mouse) override {
        if (isKeyboard) {
            throw PlatformError("not a mouse");
        }
        mouse = MouseState{};
        if (pilot) {
            pilot->ReadMouse(mouse);
        }
    }

private:
    Pilot*& pilot;
    bool isKeyboard;
};

class ScriptedInput : public Input {
public:
    explicit ScriptedInput(Pilot*& pilot) : pilot(pilot) {}

    int32_t GetDeviceCount(int32_t) override { return 1; }
    std::shared_ptr<InputDevice> CreateDevice(const std::string& guid) override {
        return std::make_shared<ScriptedDevice>(pilot, guid == GUID_SYSKEYBOARD);
    }

private:
    Pilot*& pilot;
};

}  // namespace

class ScriptedPlatform::HookedWindows : public WindowSystem {
public:
    explicit HookedWindows(WindowSystem& real) : real(real) {}

    void ShowRenderWindow() override { real.ShowRenderWindow(); }
    void ProcessEvents() override {
        if (hook) {
            hook();
        }
        real.ProcessEvents();
    }
    void MessageBox(const std::string& text, MessageIcon, const std::string&) override {
        // A box would wait for a click that never comes.
        throw PlatformError("message box during the benchmark: " + text);
    }
    void ShowCursor(bool visible) override { real.ShowCursor(visible); }
    void ChooseScreenAt(int32_t x, int32_t y) override { real.ChooseScreenAt(x, y); }
    void SetQuitHandler(std::function<void()> handler) override { real.SetQuitHandler(std::move(handler)); }
    [[noreturn]] void EndProgram(int status) override { throw EndRequested{status}; }

    std::function<void()> hook;

private:
    WindowSystem& real;
};

ScriptedPlatform::ScriptedPlatform(std::unique_ptr<Platform> real)
    : real(std::move(real)), windows(std::make_unique<HookedWindows>(this->real->Windows())) {}

ScriptedPlatform::~ScriptedPlatform() = default;

std::shared_ptr<Display> ScriptedPlatform::CreateDisplay() {
    return std::make_shared<RecordingDisplay>(real->CreateDisplay(), recorder);
}

std::shared_ptr<Input> ScriptedPlatform::CreateInput() { return std::make_shared<ScriptedInput>(pilot); }

WindowSystem& ScriptedPlatform::Windows() { return *windows; }

void ScriptedPlatform::OnProcessEvents(std::function<void()> hook) { windows->hook = std::move(hook); }

}  // namespace bench
