/*
 * Wraps a real platform so that a script can play a game on it. Screen and window calls go on to
 * the real objects except where the benchmark steps in: a new renderer is wrapped in a
 * DrawRecorder, message boxes and program end become exceptions, and a hook runs ahead of event
 * processing. Input devices ask the seated pilot instead. ScriptedPlatform holds the pilot and
 * recorder pointers and the wrappers refer to them, so it must outlive the screens and input
 * devices it hands out.
 */
#include "ScriptedPlatform.h"

using namespace platform;

namespace bench {

namespace {

class RecordingScreen : public Screen {
public:
    RecordingScreen(std::shared_ptr<Screen> real, DrawRecorder*& recorder)
        : real(std::move(real)), recorder(recorder) {}

    std::vector<DisplayMode> ListModes() override { return real->ListModes(); }
    std::vector<RendererKind> ListRenderers() override { return real->ListRenderers(); }
    void EnterFullScreen(int32_t width, int32_t height) override { real->EnterFullScreen(width, height); }
    void LeaveFullScreen() override { real->LeaveFullScreen(); }
    void PaceFlips(int32_t framesPerSecond, bool vsync) override { real->PaceFlips(framesPerSecond, vsync); }
    std::shared_ptr<Surface> CreateFlipChain() override { return real->CreateFlipChain(); }
    std::vector<DepthFormat> ListDepthFormats(RendererKind kind) override {
        return real->ListDepthFormats(kind);
    }
    std::shared_ptr<Surface> LoadBitmap(const std::string& path, BitmapUse use) override {
        return real->LoadBitmap(path, use);
    }
    std::shared_ptr<Renderer> CreateRenderer(RendererKind kind, Surface& target) override {
        auto renderer = std::make_shared<DrawRecorder>(real->CreateRenderer(kind, target));
        // The caller gets the owning pointer, while the platform keeps a raw one for Recorder().
        // It is valid only as long as that renderer lives, and a second CreateRenderer replaces
        // it.
        recorder = renderer.get();
        return renderer;
    }

private:
    std::shared_ptr<Screen> real;
    DrawRecorder*& recorder;
};

class ScriptedKeyboard : public Keyboard {
public:
    explicit ScriptedKeyboard(Pilot*& pilot) : pilot(pilot) {}

    void Read(KeyboardState& keys) override {
        // Clearing first means a key the pilot leaves alone reads as up, not as it stood in the
        // last frame.
        keys.fill(0);
        if (pilot) {
            pilot->ReadKeys(keys);
        }
    }

private:
    // Refers to the platform's own pointer, so Seat also reaches a keyboard that was opened
    // earlier.
    Pilot*& pilot;
};

class ScriptedMouse : public Mouse {
public:
    explicit ScriptedMouse(Pilot*& pilot) : pilot(pilot) {}

    void Capture() override {}
    void Release() override {}
    void Read(MouseState& mouse) override {
        mouse = MouseState{};
        if (pilot) {
            pilot->ReadMouse(mouse);
        }
    }

private:
    Pilot*& pilot;
};

class ScriptedInput : public Input {
public:
    explicit ScriptedInput(Pilot*& pilot) : pilot(pilot) {}

    int32_t CountKeyboards() override { return 1; }
    int32_t CountMice() override { return 1; }
    std::shared_ptr<Keyboard> OpenKeyboard() override { return std::make_shared<ScriptedKeyboard>(pilot); }
    std::shared_ptr<Mouse> OpenMouse() override { return std::make_shared<ScriptedMouse>(pilot); }
    // The benchmark plays without gamepads.
    PadPresses TakePadPresses() override { return {}; }
    void Rumble(float, uint32_t) override {}
    // The pilot plays the game's own keys and counts.
    void ApplySettings(const InputSettings&) override {}
    std::optional<std::string> NextControl(uint32_t) override { return std::nullopt; }

private:
    Pilot*& pilot;
};

}  // namespace

class ScriptedPlatform::HookedWindows : public WindowSystem {
public:
    explicit HookedWindows(WindowSystem& real) : real(real) {}

    void ShowRenderWindow() override { real.ShowRenderWindow(); }
    void ProcessEvents() override {
        // Calling an empty std::function would throw, and the hook is empty until OnProcessEvents
        // sets it.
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
    // Throwing satisfies [[noreturn]] and unwinds the game's stack, carrying the status to whoever
    // catches EndRequested.
    [[noreturn]] void EndProgram(int status) override { throw EndRequested{status}; }
    void WaitForEvent(uint32_t milliseconds) override { real.WaitForEvent(milliseconds); }
    void RestBeforeNextPass() override { real.RestBeforeNextPass(); }
    void UseWindow(int32_t width, int32_t height) override { real.UseWindow(width, height); }

    std::function<void()> hook;

private:
    WindowSystem& real;
};

// The parameter has been moved from by the time windows is built, so this->real names the member.
// The header declares real before windows, which makes it ready first and destroyed later, as
// HookedWindows only holds a reference.
ScriptedPlatform::ScriptedPlatform(std::unique_ptr<Platform> real)
    : real(std::move(real)), windows(std::make_unique<HookedWindows>(this->real->Windows())) {}

// Defined here because unique_ptr needs the complete HookedWindows to delete it, and the header
// only declares that class.
ScriptedPlatform::~ScriptedPlatform() = default;

std::shared_ptr<Screen> ScriptedPlatform::OpenScreen() {
    return std::make_shared<RecordingScreen>(real->OpenScreen(), recorder);
}

std::shared_ptr<Input> ScriptedPlatform::OpenInput() { return std::make_shared<ScriptedInput>(pilot); }

WindowSystem& ScriptedPlatform::Windows() { return *windows; }

void ScriptedPlatform::OnProcessEvents(std::function<void()> hook) { windows->hook = std::move(hook); }

}  // namespace bench
