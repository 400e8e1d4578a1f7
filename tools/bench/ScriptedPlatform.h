#pragma once
// The real platform with a script in place of the player and the clock:
// screen, surfaces, sound and the desktop are the real ones, the renderer
// is wrapped by a DrawRecorder, keyboard and mouse come from a Pilot, and
// the game clock advances by a fixed step at every frame, so a game runs
// the same way every time however long its frames really take.
#include <functional>
#include <memory>
#include <string>

#include "DrawRecorder.h"
#include "engine/platform/Platform.h"

namespace bench {

// Decides the keys and mouse of each frame.
class Pilot {
public:
    virtual ~Pilot() = default;
    virtual void ReadKeys(platform::KeyboardState& keys) = 0;
    virtual void ReadMouse(platform::MouseState& mouse) = 0;
};

// Seconds since midnight as a whole number of fixed steps after a start
// well clear of midnight. Small values keep single precision exact enough.
class SteppedClock : public platform::Clock {
public:
    float SecondsSinceMidnight() override { return static_cast<float>(START + offset + ticks * step); }
    void Restart(double secondsPerTick) {
        step = secondsPerTick;
        ticks = 0;
        offset = 0.0;
    }
    void Tick() { ++ticks; }
    // Moves the clock on by a span, e.g. past the end of a game.
    void Skip(double seconds) { offset += seconds; }

private:
    static constexpr double START = 100.0;
    double step = 0.0;
    double offset = 0.0;
    long ticks = 0;
};

// Thrown instead of ending the process, so the benchmark can go on after
// the game asked to end.
struct EndRequested {
    int status = 0;
};

class ScriptedPlatform : public platform::Platform {
public:
    explicit ScriptedPlatform(std::unique_ptr<platform::Platform> real);
    ~ScriptedPlatform() override;

    std::shared_ptr<platform::Screen> OpenScreen() override;
    std::shared_ptr<platform::Input> OpenInput() override;
    std::shared_ptr<platform::Sound> OpenSound() override { return real->OpenSound(); }
    platform::WindowSystem& Windows() override;
    platform::Clock& GameClock() override { return clock; }
    platform::RandomSource& Random() override { return real->Random(); }
    std::string ProgramDirectory() const override { return real->ProgramDirectory(); }
    std::string UserDataDirectory() const override { return real->UserDataDirectory(); }

    SteppedClock& Clock() { return clock; }
    // Until a pilot sits, no key is down and the mouse stands still.
    void Seat(Pilot* newPilot) { pilot = newPilot; }
    // The renderer made by the last screen's CreateRenderer, or null.
    DrawRecorder* Recorder() const { return recorder; }
    // Runs at the start of every ProcessEvents, before the real one.
    void OnProcessEvents(std::function<void()> hook);

private:
    class HookedWindows;

    std::unique_ptr<platform::Platform> real;
    Pilot* pilot = nullptr;
    SteppedClock clock;
    std::unique_ptr<HookedWindows> windows;
    DrawRecorder* recorder = nullptr;
};

}  // namespace bench
