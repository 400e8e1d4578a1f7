#pragma once
// What the start window does, apart from how it looks: the start-up before
// it shows, "ENTER" and "LEAVE". The window itself is a StartView, so this
// runs the same on the real toolkit and in tests.
#include <string>

#include "engine/Zi3v.h"
#include "engine/platform/Platform.h"
#include "game/Game.h"

// The controls of the start window that the sequences read and fill.
class StartView {
public:
    virtual ~StartView() = default;
    virtual void ClearResolutions() = 0;
    virtual void AddResolution(const std::string& entry) = 0;
    virtual int ResolutionCount() const = 0;
    // -1 when nothing is selected.
    virtual int SelectedResolution() const = 0;
    virtual void SelectResolution(int index) = 0;
    virtual std::string NameText() const = 0;
    virtual void SetNameText(const std::string& name) = 0;
    virtual void SetDeviceInfo(const std::string& text) = 0;
    virtual void HideStartWindow() = 0;
};

// The font of every text on the game screens, the same as the start
// window's "WARNING".
inline const platform::FontDesc HUD_FONT = {"Courier New", 24.0f, true, false};

// Brings up the graphics platform, fills the resolution list and restores
// the last settings. Ends the program when there is no usable platform.
void LoadStartScreen(Zi3v& engine, StartView& view);

// Saves the settings, switches to full screen, brings up every device and
// runs the menu, which ends the program. Returns only when the name is
// blank, leaving the start window as it is.
void EnterGame(Game& game, StartView& view);

// Shuts the platform down and ends the program; does not return.
void LeaveProgram(Zi3v& engine);
