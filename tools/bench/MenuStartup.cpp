#include "MenuStartup.h"

#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include "ScriptedPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/Game.h"
#include "start/StartScreen.h"

namespace bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The start window without a window: a name and the last resolution.
class HeadlessStartView : public StartView {
public:
    void ClearResolutions() override { resolutions.clear(); }
    void AddResolution(const std::string& entry) override { resolutions.push_back(entry); }
    int ResolutionCount() const override { return static_cast<int>(resolutions.size()); }
    int SelectedResolution() const override { return selected; }
    void SelectResolution(int index) override { selected = index; }
    std::string NameText() const override { return "Bench"; }
    void SetNameText(const std::string&) override {}
    void SetDeviceInfo(const std::string&) override {}
    void HideStartWindow() override {}

private:
    std::vector<std::string> resolutions;
    int selected = -1;
};

// In the menu: the first pass draws it, the second shows it on the screen
// and the third notes the time; then Down four times and Return on "Exit
// game", the last of the five items, each press let go before the next.
class MenuPilot : public Pilot {
public:
    explicit MenuPilot(Clock::time_point& menuShown) : menuShown(menuShown) {}

    void ReadKeys(platform::KeyboardState& keys) override {
        ++reads;
        if (reads == 3) {
            glFinish();
            menuShown = Clock::now();
        }
        if (reads == 3 || reads == 5 || reads == 7 || reads == 9) {
            keys[platform::KEY_DOWN] = 0x80;
        } else if (reads == 11) {
            keys[platform::KEY_RETURN] = 0x80;
        }
    }
    void ReadMouse(platform::MouseState&) override {}

private:
    Clock::time_point& menuShown;
    int reads = 0;
};

class TempCopy {
public:
    explicit TempCopy(const std::string& source)
        : path(fs::temp_directory_path() / ("tarvex-bench-" + std::to_string(std::random_device{}()))) {
        fs::copy(source, path, fs::copy_options::recursive);
        fs::remove(path / "Data" / "Setting.dat");
    }
    ~TempCopy() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string Path() const { return path.string(); }

private:
    fs::path path;
};

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

}  // namespace

StartupTimes TimeStartup(const std::string& programDirectory) {
    const TempCopy folder(programDirectory);
    StartupTimes times;
    Clock::time_point menuShown;
    MenuPilot pilot(menuShown);

    const Clock::time_point start = Clock::now();
    ScriptedPlatform platform(CreateSdlPlatform(folder.Path()));
    platform.Seat(&pilot);
    Zi3v engine(platform);
    Game game(engine);
    HeadlessStartView view;
    LoadStartScreen(engine, view);
    times.beforeWindowMs = Milliseconds(Clock::now() - start);

    const Clock::time_point enter = Clock::now();
    try {
        EnterGame(game, view);
        throw std::runtime_error("the menu returned without a name");
    } catch (const EndRequested&) {
        // "Exit game" was chosen: the menu has been on the screen.
    }
    if (menuShown < enter) {
        throw std::runtime_error("the menu never read the keyboard");
    }
    times.enterToMenuMs = Milliseconds(menuShown - enter);
    return times;
}

}  // namespace bench
