#pragma once
// In-memory platform for tests. It records what is drawn, cleared, flipped,
// lit and played, lets a test script keyboard, mouse, clock and random
// numbers read by read, and can make any call fail.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Platform.h"

namespace testplatform {

struct TextCall {
    std::string surface;
    int32_t x = 0;
    int32_t y = 0;
    std::string text;
    uint32_t color = 0;
};

struct LineCall {
    std::string surface;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t color = 0;
};

struct DrawCall {
    std::string texture;  // surface name of the texture set at the time, "" for none
    MaterialRecord material;
    uint32_t cull = 0;
    std::vector<Vertex> vertices;
};

struct MessageBoxCall {
    std::string text;
    platform::MessageIcon icon = platform::MessageIcon::Error;
    std::string title;
    // The noted cause of the failure when the box was shown.
    std::string cause;
};

struct SoundState {
    bool playing = false;
    // Rewinds seen; the fake has no real play position.
    int rewinds = 0;
    int starts = 0;
};

struct LightSlot {
    LightRecord light;
    // Whether SetLight ever gave the slot its light.
    bool isSet = false;
    bool enabled = false;
    bool pinned = false;
};

// Everything the fake services share: the call log, the failure plan and
// the scripted inputs. A failure planned under a name that no call ever
// matched is a mistake of the test: the world reports it when it goes away
// (see ReportUnfiredFailures).
struct TestWorld {
    TestWorld() = default;
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;
    ~TestWorld();

    // Every call as "Object.Method" in order, with a few arguments where they
    // matter, e.g. "Renderer.SetTexture(a.bmp)" or
    // "Screen.LoadBitmap(a.bmp,Texture)".
    std::vector<std::string> calls;
    std::vector<TextCall> texts;
    std::vector<LineCall> lines;
    std::vector<DrawCall> draws;
    std::vector<MessageBoxCall> messageBoxes;
    std::pair<int32_t, int32_t> screenPoint = {0, 0};
    // Indexed by slot number, grown like the real renderer's: up to the
    // highest slot set, switched or pinned.
    std::vector<LightSlot> lights;
    std::string currentTexture;
    MaterialRecord currentMaterial;
    uint32_t currentCull = 0;
    // Keyed by the wave file's name, e.g. "Shoot.wav".
    std::map<std::string, SoundState> sounds;
    bool cursorVisible = true;
    int flips = 0;

    // Call name ("Surface.DrawText") -> how many more calls fail; -1 always.
    std::map<std::string, int> failures;
    // The planned names that have made a call fail.
    std::set<std::string> firedFailures;

    // Configuration of the fake hardware.
    std::vector<platform::RendererKind> renderers = {platform::RendererKind::Software};
    std::vector<platform::DisplayMode> modes = {{640, 480, 16, 0}, {800, 600, 16, 0}};
    std::vector<platform::DepthFormat> depthFormats = {{16, 0}};
    int32_t mouseCount = 1;
    int32_t keyboardCount = 1;

    // Scripted input: each read takes the front of its queue, or repeats the
    // held state when the queue is empty.
    std::deque<platform::KeyboardState> keyboardReads;
    platform::KeyboardState heldKeys = {};
    std::deque<platform::MouseState> mouseReads;
    std::deque<float> clockReads;
    float clockNow = 0.0f;
    float clockStep = 0.0f;
    std::deque<float> randomValues;
    // Pad presses handed out one set per look; none once it is empty.
    std::deque<platform::PadPresses> padPresses;
    // The controls NextControl hands out, one a call (none: nothing pressed
    // in time); none once it is empty.
    std::deque<std::optional<std::string>> nextControls;
    // The player's options for the input as last applied.
    platform::InputSettings inputSettings;
    // The last volume and flip pacing set, the waits for an event and the
    // rests of a wait for a held key.
    float volume = 1.0f;
    std::pair<int32_t, bool> flipPacing = {0, false};
    int eventWaits = 0;
    int64_t heldKeyRests = 0;

    // Called from every ProcessEvents, so a test can act between frames.
    std::function<void()> onProcessEvents;
    // Called with each call as it is logged, before any planned failure, so
    // a test can look at the program between two platform calls.
    std::function<void(const std::string& call)> onCall;
    // The last matrix set for each transform kind.
    std::map<platform::TransformKind, Matrix> transforms;
    // What the program asked to run when the desktop closes its window.
    std::function<void()> quitHandler;

    // Throws PlatformError when the named call is planned to fail; logs it.
    void Enter(const std::string& name, const std::string& detail = "");
    // The same without the log, for calls too frequent to log: the random
    // draws ("Random.Next").
    void FailIfPlanned(const std::string& name);
    int CountCalls(const std::string& prefix) const;
    // The slots whose lights shade what is drawn now, rising, chosen as the
    // real renderer chooses them (platform::SelectShadingLights).
    std::vector<int32_t> ShadingSlots() const;
    // Planned failures (a count other than 0) whose name no call matched.
    std::vector<std::string> UnfiredFailures() const;
};

// What a world does with the unfired failures it finds when it goes away;
// by default it names them on stderr and aborts. The unit tests install a
// reporter that fails the running test. Returns the previous reporter.
using UnfiredFailureReporter = void (*)(const std::vector<std::string>& names);
UnfiredFailureReporter ReportUnfiredFailures(UnfiredFailureReporter reporter);

platform::KeyboardState Keys(std::initializer_list<int> down);

class TestPlatform : public platform::Platform {
public:
    explicit TestPlatform(std::string programDirectory = ".");

    std::shared_ptr<platform::Screen> OpenScreen() override;
    std::shared_ptr<platform::Input> OpenInput() override;
    std::shared_ptr<platform::Sound> OpenSound() override;
    platform::WindowSystem& Windows() override;
    platform::Clock& GameClock() override;
    platform::RandomSource& Random() override;
    std::string ProgramDirectory() const override { return programDirectory; }
    // Empty unless a test sets userDataDirectory: the environment of the
    // test run never decides where a test's saves go.
    std::string UserDataDirectory() const override { return userDataDirectory; }

    TestWorld world;
    std::string userDataDirectory;

private:
    std::string programDirectory;
    std::unique_ptr<platform::WindowSystem> windows;
    std::unique_ptr<platform::Clock> clock;
    std::unique_ptr<platform::RandomSource> random;
};

}  // namespace testplatform
