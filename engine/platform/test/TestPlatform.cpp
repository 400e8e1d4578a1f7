/*
 * Implements the platform's services without any device: calls are recorded in a TestWorld and
 * answers are taken from it. Most methods begin with world.Enter, which logs the call, runs the
 * test's hook and throws if a failure is planned for that name. State changes come after it, so a
 * refused call is logged but has no other effect. Scripted input sits in queues taken from the
 * front, with a fallback once a queue is empty. The service objects hold references to the world,
 * which must outlive them.
 */
#include "engine/platform/test/TestPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/LightSelection.h"

namespace testplatform {

using namespace platform;

namespace {

// The default reporter runs inside the destructor of TestWorld, which no exception may leave. It
// prints each name first and then aborts, so the test program fails even if its own checks passed.
void AbortOnUnfiredFailures(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::fprintf(stderr, "testplatform: a failure was planned for %s, but no call of that name came\n",
                     name.c_str());
    }
    std::abort();
}

UnfiredFailureReporter unfiredFailureReporter = AbortOnUnfiredFailures;

}  // namespace

// Returns the reporter it replaces so that a test can put it back, since one reporter serves the
// whole process. Null selects the aborting one, so the pointer can be called without a check.
UnfiredFailureReporter ReportUnfiredFailures(UnfiredFailureReporter reporter) {
    const UnfiredFailureReporter previous = unfiredFailureReporter;
    unfiredFailureReporter = reporter != nullptr ? reporter : AbortOnUnfiredFailures;
    return previous;
}

// A planned failure that never came means the test did not reach the call it meant to, for
// instance because the name is misspelt.
TestWorld::~TestWorld() {
    const std::vector<std::string> unfired = UnfiredFailures();
    if (!unfired.empty()) {
        unfiredFailureReporter(unfired);
    }
}

// The call is logged before the hook and the failure, so a refused call still shows in the log.
// The hook runs before the plan is looked up, so a failure it plans can hit this very call.
// "Surface.Flip" with detail "Primary" is logged as "Surface.Flip(Primary)", but plans go by the
// bare name and cannot single out one surface or light slot.
void TestWorld::Enter(const std::string& name, const std::string& detail) {
    calls.push_back(detail.empty() ? name : name + "(" + detail + ")");
    if (onCall) {
        onCall(calls.back());
    }
    FailIfPlanned(name);
}

// The count says how many calls still fail: 2 throws twice and then lets calls through, a negative
// count throws at every call, and 0 is no plan.
void TestWorld::FailIfPlanned(const std::string& name) {
    const auto planned = failures.find(name);
    if (planned == failures.end() || planned->second == 0) {
        return;
    }
    if (planned->second > 0) {
        --planned->second;
    }
    // Noted apart from the count, because a negative count never reaches 0 and would otherwise
    // look unfired.
    firedFailures.insert(name);
    throw PlatformError(name + " refused (planned by the test)");
}

// One throw is enough to count as fired: a plan of 3 that threw once is not listed, although 2 are
// left.
std::vector<std::string> TestWorld::UnfiredFailures() const {
    std::vector<std::string> unfired;
    for (const auto& [name, count] : failures) {
        if (count != 0 && firedFailures.count(name) == 0) {
            unfired.push_back(name);
        }
    }
    return unfired;
}

// Matches the start of the logged text: "Renderer.SetLight" counts the calls for every slot,
// "Renderer.SetLight(2)" those for slot 2 alone. An empty prefix counts the whole log.
int TestWorld::CountCalls(const std::string& prefix) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.compare(0, prefix.size(), prefix) == 0;
    }));
}

// Passes the two flags of each slot, in slot order, to SelectShadingLights, so the choice follows
// the engine's own rule and not a second one kept here.
std::vector<int32_t> TestWorld::ShadingSlots() const {
    std::vector<LightSlotState> states;
    for (const LightSlot& slot : lights) {
        states.push_back(LightSlotState{slot.enabled, slot.pinned});
    }
    const ShadingLights shading = SelectShadingLights(states);
    return std::vector<int32_t>(shading.begin(), shading.end());
}

// Sets the high bit, 0x80, in the byte of each listed code and leaves the others 0. A code must be
// a valid index into KeyboardState.
KeyboardState Keys(std::initializer_list<int> down) {
    KeyboardState keys = {};
    for (const int code : down) {
        keys[static_cast<size_t>(code)] = 0x80;
    }
    return keys;
}

namespace {

// Only the first two bytes count, so a test's bitmap can be as short as the letters BM. A missing
// or shorter file fails the read and gives false.
bool IsBitmapFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char magic[2] = {};
    return file.read(magic, 2) && magic[0] == 'B' && magic[1] == 'M';
}

const char* TransformName(TransformKind kind) { return kind == TransformKind::View ? "View" : "Projection"; }

// Keeps no pixels: text and lines go to the world's lists under the surface's name, with the
// colour in force at that moment. Loaded bitmaps use this class too, named after their file.
class TestSurface : public Surface {
public:
    TestSurface(TestWorld& world, std::string name, int32_t width, int32_t height)
        : world(world), name(std::move(name)), width(width), height(height) {}

    // Only the primary surface made by CreateFlipChain has backBuffer set; any other surface
    // throws here, after the call has been logged.
    std::shared_ptr<Surface> BackBuffer() override {
        world.Enter("Surface.BackBuffer");
        if (!backBuffer) {
            throw PlatformError("only the visible surface of a flip chain has a back buffer");
        }
        return backBuffer;
    }
    void AttachDepthBuffer(const DepthFormat&) override {
        world.Enter("Surface.AttachDepthBuffer");
        hasDepthBuffer = true;
    }
    void SetFont(const FontDesc& newFont) override {
        world.Enter("Surface.SetFont", name);
        font = newFont;
    }
    void SetTextColor(uint32_t color) override {
        world.Enter("Surface.SetTextColor", name);
        textColor = color;
    }
    uint32_t TextColor() const override { return textColor; }
    void DrawText(int32_t x, int32_t y, const std::string& text) override {
        world.Enter("Surface.DrawText", name);
        world.texts.push_back(TextCall{name, x, y, text, textColor});
    }
    // Lines are recorded in the text colour, the one drawing colour a surface has.
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        world.Enter("Surface.DrawLine", name);
        world.lines.push_back(LineCall{name, x1, y1, x2, y2, textColor});
    }
    // The cast needs a source made by this platform. The log names the target first, as in
    // "BackBuffer<-sky.bmp".
    void CopyFrom(Surface& source) override {
        world.Enter("Surface.CopyFrom", name + "<-" + static_cast<TestSurface&>(source).name);
    }
    // A flip is only counted; the two surfaces do not change places.
    void Flip() override {
        world.Enter("Surface.Flip", name);
        ++world.flips;
    }
    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }

    TestWorld& world;
    const std::string name;
    FontDesc font;
    uint32_t textColor = 0;
    std::shared_ptr<TestSurface> backBuffer;
    bool hasDepthBuffer = false;

private:
    int32_t width;
    int32_t height;
};

// Lights, transforms, material, texture and cull mode are kept in the world, not here, so they
// outlive the renderer and a second one carries on with them.
class TestRenderer : public Renderer {
public:
    explicit TestRenderer(TestWorld& world) : world(world) {}

    void SetViewport(const Viewport&) override { world.Enter("Renderer.SetViewport"); }
    void SetLinearFiltering() override { world.Enter("Renderer.SetLinearFiltering"); }
    void SetAmbientLight(uint32_t color) override {
        world.Enter("Renderer.SetAmbientLight", std::to_string(color));
    }
    void SetCullMode(uint32_t mode) override {
        world.Enter("Renderer.SetCullMode", std::to_string(mode));
        world.currentCull = mode;
    }
    void SetTransform(TransformKind kind, const Matrix& matrix) override {
        world.Enter("Renderer.SetTransform", TransformName(kind));
        world.transforms[kind] = matrix;
    }
    // The slot's enabled and pinned flags stay as they were; only the light itself is replaced.
    void SetLight(int32_t slot, const LightRecord& light) override {
        world.Enter("Renderer.SetLight", std::to_string(slot));
        LightSlot& entry = ChangedSlot(slot);
        entry.light = light;
        entry.isSet = true;
    }
    // Refuses in two ways: UsedSlot throws for a slot above those used so far, and the check below
    // throws for one that exists only because it was enabled, pinned or passed over by a higher
    // slot.
    LightRecord GetLight(int32_t slot) override {
        world.Enter("Renderer.GetLight", std::to_string(slot));
        const LightSlot& entry = UsedSlot(slot);
        if (!entry.isSet) {
            throw PlatformError("the light slot has never been set");
        }
        return entry.light;
    }
    void EnableLight(int32_t slot, bool on) override {
        world.Enter("Renderer.EnableLight", std::to_string(slot) + (on ? "=on" : "=off"));
        ChangedSlot(slot).enabled = on;
    }
    bool IsLightEnabled(int32_t slot) override {
        world.Enter("Renderer.IsLightEnabled", std::to_string(slot));
        return UsedSlot(slot).enabled;
    }
    void PinLight(int32_t slot, bool pinned) override {
        world.Enter("Renderer.PinLight", std::to_string(slot) + (pinned ? "=on" : "=off"));
        ChangedSlot(slot).pinned = pinned;
    }
    bool IsLightPinned(int32_t slot) override {
        world.Enter("Renderer.IsLightPinned", std::to_string(slot));
        return UsedSlot(slot).pinned;
    }
    void SetMaterial(const MaterialRecord& material) override {
        world.Enter("Renderer.SetMaterial");
        world.currentMaterial = material;
    }
    // Null takes the texture away: the call is logged without brackets, and later draws record an
    // empty texture name.
    void SetTexture(const std::shared_ptr<Surface>& texture) override {
        const std::string name = texture ? static_cast<TestSurface&>(*texture).name : "";
        world.Enter("Renderer.SetTexture", name);
        world.currentTexture = name;
    }
    void CheckTextureSupport() override { world.Enter("Renderer.CheckTextureSupport"); }
    void BeginScene() override { world.Enter("Renderer.BeginScene"); }
    void Clear(const Rect&, uint32_t flags, uint32_t color, float) override {
        world.Enter("Renderer.Clear", std::to_string(flags) + "," + std::to_string(color));
    }
    // Copies the vertices, since the caller may reuse its array, and stores them with the texture,
    // material and cull mode in force. Each record can then be checked without replaying the calls
    // before it.
    void DrawTriangles(const Vertex* vertices, int32_t count) override {
        world.Enter("Renderer.DrawTriangles", std::to_string(count));
        world.draws.push_back(DrawCall{world.currentTexture, world.currentMaterial, world.currentCull,
                                       std::vector<Vertex>(vertices, vertices + count)});
    }
    void EndScene() override { world.Enter("Renderer.EndScene"); }

private:
    // Refused as the real renderer refuses: a negative slot, and reading a
    // slot above every slot used.
    LightSlot& ChangedSlot(int32_t slot) {
        if (slot < 0) {
            throw PlatformError("negative light slot");
        }
        // Growing fills the gap with default slots: with two in use, changing slot 5 makes six,
        // and slots 2 to 4 are default ones. The growth may move the slots, so callers use the
        // reference at once and do not keep it.
        if (static_cast<size_t>(slot) >= world.lights.size()) {
            world.lights.resize(static_cast<size_t>(slot) + 1);
        }
        return world.lights[static_cast<size_t>(slot)];
    }
    const LightSlot& UsedSlot(int32_t slot) const {
        if (slot < 0 || static_cast<size_t>(slot) >= world.lights.size()) {
            throw PlatformError("the light slot has never been used");
        }
        return world.lights[static_cast<size_t>(slot)];
    }

    TestWorld& world;
};

// Answers from the world's lists and remembers the size given to EnterFullScreen, which
// CreateFlipChain uses for both surfaces; without that call they are 0 by 0.
class TestScreen : public Screen {
public:
    explicit TestScreen(TestWorld& world) : world(world) {}

    // Stored without Enter, so it does not show in the log and a failure planned for it would
    // never fire.
    void PaceFlips(int32_t framesPerSecond, bool vsync) override {
        world.flipPacing = {framesPerSecond, vsync};
    }

    std::vector<DisplayMode> ListModes() override {
        world.Enter("Screen.ListModes");
        return world.modes;
    }
    std::vector<RendererKind> ListRenderers() override {
        world.Enter("Screen.ListRenderers");
        return world.renderers;
    }
    void EnterFullScreen(int32_t width, int32_t height) override {
        world.Enter("Screen.EnterFullScreen", std::to_string(width) + "x" + std::to_string(height));
        screenWidth = width;
        screenHeight = height;
    }
    void LeaveFullScreen() override { world.Enter("Screen.LeaveFullScreen"); }
    std::shared_ptr<Surface> CreateFlipChain() override {
        world.Enter("Screen.CreateFlipChain");
        auto primary = std::make_shared<TestSurface>(world, "Primary", screenWidth, screenHeight);
        primary->backBuffer = std::make_shared<TestSurface>(world, "BackBuffer", screenWidth, screenHeight);
        return primary;
    }
    std::vector<DepthFormat> ListDepthFormats(RendererKind kind) override {
        world.Enter("Screen.ListDepthFormats", RendererKindName(kind));
        return world.depthFormats;
    }
    // Logs the file name without its folder, as in "sky.bmp,Texture", so the log does not depend
    // on where the test keeps its files. The file must exist and start as a bitmap, but its size
    // is not read: the surface is 64 by 64 whatever it holds.
    std::shared_ptr<Surface> LoadBitmap(const std::string& path, BitmapUse use) override {
        const std::string name = std::filesystem::path(path).filename().string();
        world.Enter("Screen.LoadBitmap", name + (use == BitmapUse::Texture ? ",Texture" : ",Picture"));
        if (!IsBitmapFile(path)) {
            throw PlatformError("cannot load bitmap " + path);
        }
        return std::make_shared<TestSurface>(world, name, 64, 64);
    }
    std::shared_ptr<Renderer> CreateRenderer(RendererKind kind, Surface&) override {
        world.Enter("Screen.CreateRenderer", RendererKindName(kind));
        return std::make_shared<TestRenderer>(world);
    }

private:
    TestWorld& world;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
};

class TestKeyboard : public Keyboard {
public:
    explicit TestKeyboard(TestWorld& world) : world(world) {}

    // Each read takes one scripted state, and the last one is repeated from then on as if the keys
    // stayed down. A script that should let go of the keys has to end with a state that has none
    // down.
    void Read(KeyboardState& keys) override {
        world.Enter("Keyboard.Read");
        if (world.keyboardReads.empty()) {
            keys = world.heldKeys;
            return;
        }
        keys = world.keyboardReads.front();
        world.keyboardReads.pop_front();
        world.heldKeys = keys;
    }

private:
    TestWorld& world;
};

class TestMouse : public Mouse {
public:
    explicit TestMouse(TestWorld& world) : world(world) {}

    void Capture() override { world.Enter("Mouse.Capture"); }
    void Release() override { world.Enter("Mouse.Release"); }
    // After the script runs out the buttons stay as last read, while the rest of the state returns
    // to its defaults, so a scripted movement is reported only once. The held buttons belong to
    // this object, unlike the keyboard's keys in the world, so a newly opened mouse starts with
    // none down.
    void Read(MouseState& state) override {
        world.Enter("Mouse.Read");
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
    std::array<uint8_t, 4> heldButtons = {};
};

class TestInput : public Input {
public:
    explicit TestInput(TestWorld& world) : world(world) {}

    int32_t CountKeyboards() override {
        world.Enter("Input.CountKeyboards");
        return world.keyboardCount;
    }
    int32_t CountMice() override {
        world.Enter("Input.CountMice");
        return world.mouseCount;
    }
    std::shared_ptr<Keyboard> OpenKeyboard() override {
        world.Enter("Input.OpenKeyboard");
        return std::make_shared<TestKeyboard>(world);
    }
    std::shared_ptr<Mouse> OpenMouse() override {
        world.Enter("Input.OpenMouse");
        return std::make_shared<TestMouse>(world);
    }
    // A press is handed out once and not repeated, unlike a held key; an empty queue means no
    // presses.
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
        // The buffer holds 47 characters and the closing zero, and snprintf cuts anything longer.
        // A strength of 0.5 for 200 milliseconds gives "Input.Rumble(0.5,200)".
        std::snprintf(detail, sizeof detail, "Input.Rumble(%g,%u)", static_cast<double>(strength),
                      static_cast<unsigned>(milliseconds));
        world.calls.emplace_back(detail);
    }
    // Kept, not logged: the player's options change no call of the game's.
    void ApplySettings(const InputSettings& settings) override { world.inputSettings = settings; }
    // Never waits: an empty queue answers at once with none, as a time-out would. The call is
    // logged directly, so neither the hook nor a planned failure applies.
    std::optional<std::string> NextControl(uint32_t milliseconds) override {
        world.calls.push_back("Input.NextControl(" + std::to_string(milliseconds) + ")");
        if (world.nextControls.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> control = world.nextControls.front();
        world.nextControls.pop_front();
        return control;
    }

private:
    TestWorld& world;
};

// Its state lives in the world under the file name, so effects loaded from files of the same name
// share one record.
class TestSoundEffect : public SoundEffect {
public:
    TestSoundEffect(TestWorld& world, std::string name) : world(world), name(std::move(name)) {}

    // Only a change from silent to playing counts as a start: play, play, stop, play gives 2.
    void PlayLooping() override {
        world.Enter("SoundEffect.PlayLooping", name);
        SoundState& state = world.sounds[name];
        if (!state.playing) {
            ++state.starts;
        }
        state.playing = true;
    }
    void Stop() override {
        world.Enter("SoundEffect.Stop", name);
        world.sounds[name].playing = false;
    }
    void Rewind() override {
        world.Enter("SoundEffect.Rewind", name);
        ++world.sounds[name].rewinds;
    }

private:
    TestWorld& world;
    const std::string name;
};

class TestSound : public Sound {
public:
    explicit TestSound(TestWorld& world) : world(world) {}

    // Enter comes before the look at the disk, so a planned failure fires even when the file is
    // missing. The file has to be there, but its contents are not read. Loading a name again
    // resets its counts.
    std::shared_ptr<SoundEffect> LoadEffect(const std::string& path) override {
        const std::string name = std::filesystem::path(path).filename().string();
        world.Enter("Sound.LoadEffect", name);
        if (!std::filesystem::is_regular_file(path)) {
            throw PlatformError("cannot open wave file " + path);
        }
        world.sounds[name] = SoundState{};
        return std::make_shared<TestSoundEffect>(world, name);
    }
    void SetVolume(float share) override { world.volume = share; }

private:
    TestWorld& world;
};

class TestWindowSystem : public WindowSystem {
public:
    explicit TestWindowSystem(TestWorld& world) : world(world) {}

    void ShowRenderWindow() override { world.Enter("Windows.ShowRenderWindow"); }
    // The hook gives a test a turn each time the game processes events, which is where it can
    // change the script or call the quit handler.
    void ProcessEvents() override {
        world.Enter("Windows.ProcessEvents");
        if (world.onProcessEvents) {
            world.onProcessEvents();
        }
    }
    void MessageBox(const std::string& text, MessageIcon icon, const std::string& title) override {
        world.Enter("Windows.MessageBox", text);
        // The cause is copied now because it is cleared once the box has been shown.
        world.messageBoxes.push_back(MessageBoxCall{text, icon, title, platform::FailureCause()});
    }
    void ShowCursor(bool visible) override {
        world.Enter("Windows.ShowCursor", visible ? "true" : "false");
        world.cursorVisible = visible;
    }
    void ChooseScreenAt(int32_t x, int32_t y) override { world.screenPoint = {x, y}; }
    void SetQuitHandler(std::function<void()> handler) override { world.quitHandler = std::move(handler); }
    // Throws rather than exits, so a test can catch ProgramEnded, read the status and still
    // examine the world. Enter is left out because a planned PlatformError would take the place of
    // ProgramEnded.
    [[noreturn]] void EndProgram(int status) override {
        world.calls.push_back("Windows.EndProgram(" + std::to_string(status) + ")");
        throw ProgramEnded{status};
    }
    // Counted, not logged: a wait changes nothing the game does.
    void WaitForEvent(uint32_t) override { ++world.eventWaits; }
    void RestBeforeNextPass() override { ++world.heldKeyRests; }
    void UseWindow(int32_t width, int32_t height) override {
        world.calls.push_back("Windows.UseWindow(" + std::to_string(width) + "," + std::to_string(height) +
                              ")");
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
        // A scripted reading also sets the clock, which then goes on from the last one in steps.
        // With 10 and 12 scripted and a step of 0.5, the readings are 10, 12, 12, 12.5.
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

    // Keeps three decimals of the seed: 1.5 gives 1500. The product has to fit uint32_t, so the
    // seed must not be negative or reach about 4.29 million. Scripted values are not affected.
    void Seed(float seed) override { state = static_cast<uint32_t>(seed * 1000.0f); }
    float Next() override {
        // Calls FailIfPlanned rather than Enter: a draw can be made to fail but is not logged.
        world.FailIfPlanned("Random.Next");
        if (!world.randomValues.empty()) {
            const float value = world.randomValues.front();
            world.randomValues.pop_front();
            return value;
        }
        // The unsigned arithmetic wraps at 2^32, which is the sequence's modulus. The upper 24
        // bits divided by 2^24, or 16777216, give a value from 0 up to but not including 1; a
        // float holds 24 bits exactly, so rounding cannot turn the largest into 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }

private:
    TestWorld& world;
    uint32_t state = 12345;
};

}  // namespace

// These three services are made once and handed out by reference. Each Open call below makes a new
// object instead, but all of them write to the same world, so the log keeps the order of calls
// across services.
TestPlatform::TestPlatform(std::string programDirectory)
    : programDirectory(std::move(programDirectory)),
      windows(std::make_unique<TestWindowSystem>(world)),
      clock(std::make_unique<TestClock>(world)),
      random(std::make_unique<TestRandom>(world)) {}

std::shared_ptr<Screen> TestPlatform::OpenScreen() {
    world.Enter("Platform.OpenScreen");
    return std::make_shared<TestScreen>(world);
}

std::shared_ptr<Input> TestPlatform::OpenInput() {
    world.Enter("Platform.OpenInput");
    return std::make_shared<TestInput>(world);
}

std::shared_ptr<Sound> TestPlatform::OpenSound() {
    world.Enter("Platform.OpenSound");
    return std::make_shared<TestSound>(world);
}

WindowSystem& TestPlatform::Windows() { return *windows; }
Clock& TestPlatform::GameClock() { return *clock; }
RandomSource& TestPlatform::Random() { return *random; }

}  // namespace testplatform
