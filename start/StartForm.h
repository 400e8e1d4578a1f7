#pragma once
// The start window: name, resolution, "ENTER" and "LEAVE" on a borderless
// FLTK window laid out in the twips of its original design, 15 to a pixel.
#include <functional>
#include <memory>
#include <string>

#include <FL/Fl_Box.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>

#include "game/Game.h"
#include "start/StartScreen.h"

// A label that works as a button: underlined text, a pointing hand while
// the mouse is over it, and a click when the button is let go over it.
class ClickLabel : public Fl_Box {
public:
    // Without a pointer picture the system's hand stands in.
    ClickLabel(int x, int y, int width, int height, const char* text, const Fl_RGB_Image* pointer,
               std::function<void()> onClick);

    int handle(int event) override;
    void draw() override;

private:
    const Fl_RGB_Image* pointer;
    std::function<void()> onClick;
};

class StartForm : public StartView {
public:
    StartForm(Game& game, const std::string& programDirectory);
    StartForm(const StartForm&) = delete;
    StartForm& operator=(const StartForm&) = delete;

    // The start-up sequence, then the window shows and the gamepads work it
    // (start/StartPads.h). Until then the form needs no display.
    void LoadAndShow();
    // The window with its controls, built but not shown before LoadAndShow.
    const Fl_Double_Window& Window() const { return *window; }

    void ClearResolutions() override;
    void AddResolution(const std::string& entry) override;
    int ResolutionCount() const override;
    int SelectedResolution() const override;
    void SelectResolution(int index) override;
    std::string NameText() const override;
    void SetNameText(const std::string& name) override;
    void SetDeviceInfo(const std::string& text) override;
    void HideStartWindow() override;

private:
    void AddLabels();
    void AddInputs();
    void AddButtons();
    void CentreOnScreen();
    void ChooseScreen();
    // "ENTER", clicked or pressed on a pad.
    void Enter();
    static void OnWindowClose(Fl_Widget* widget, void* form);
    static void OnPadPoll(void* form);

    Game& game;
    std::unique_ptr<Fl_RGB_Image> logo;
    std::unique_ptr<Fl_RGB_Image> icon;
    std::unique_ptr<Fl_RGB_Image> pointer;
    // The window owns its widgets; these point at the ones read or filled.
    std::unique_ptr<Fl_Double_Window> window;
    Fl_Input* nameBox = nullptr;
    Fl_Choice* resolutionList = nullptr;
    Fl_Box* deviceInfo = nullptr;
    // The gamepads while the window shows; the game opens its own input.
    std::shared_ptr<platform::Input> padInput;
    std::string deviceInfoText;
};
