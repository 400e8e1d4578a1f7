#include "start/StartForm.h"

#include <algorithm>
#include <string>

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_BMP_Image.H>
#include <FL/fl_draw.H>

#include "files/HighscoreName.h"
#include "game/Menu.h"
#include "start/StartPads.h"

namespace {

constexpr int TWIPS_PER_PIXEL = 15;
// FLTK's loop does not wake for SDL's events: the pads are looked at this
// often while the window shows.
constexpr double PAD_POLL_SECONDS = 0.03;
// The pointing hand over "ENTER" and "LEAVE": 32 x 32 pixels, its hot spot
// on the tip of the index finger.
constexpr int POINTER_SIZE = 32;
constexpr int POINTER_HOT_X = 12;
constexpr int POINTER_HOT_Y = 4;

// Fonts by their pixel size at 96 dots per inch. "MS Sans Serif" and
// "Arial" become Liberation Sans Bold, "Courier New" Liberation Mono Bold,
// the font of the game's own text.
constexpr Fl_Font SANS_BOLD = FL_FREE_FONT;
constexpr Fl_Font MONO_BOLD = FL_FREE_FONT + 1;

int Pixels(int twips) { return twips / TWIPS_PER_PIXEL; }

int PointsToPixels(double points) { return static_cast<int>(points * 96.0 / 72.0 + 0.5); }

const Fl_Color BACKGROUND = fl_rgb_color(128, 128, 255);
// The system's highlight-text colour.
const Fl_Color HIGHLIGHT_TEXT = FL_WHITE;

// The name box takes no more than a highscore record holds.
const std::string NAME_PROMPT =
    "Your name (for the highscore), maximum " + std::to_string(HIGHSCORE_NAME_LIMIT) + " characters:";

const char* const WARNING_TEXT =
    "Tarvex uses brutal scenes, like an ego-shooter. You play against a bot, and the goal is to get as many "
    "points as possible by fragging the bot. ";

struct LabelLook {
    Fl_Font font;
    double points;
    Fl_Color color;
    bool centred;
};

Fl_Box* AddLabel(int left, int top, int width, int height, const char* text, const LabelLook& look) {
    auto* label = new Fl_Box(Pixels(left), Pixels(top), Pixels(width), Pixels(height), text);
    label->box(FL_NO_BOX);
    label->labelfont(look.font);
    label->labelsize(PointsToPixels(look.points));
    label->labelcolor(look.color);
    // Label text starts at the top and wraps at word boundaries; what does
    // not fit is cut off.
    Fl_Align align = FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_CLIP;
    if (!look.centred) {
        align |= FL_ALIGN_LEFT;
    }
    label->align(align);
    return label;
}

std::unique_ptr<Fl_RGB_Image> LoadBitmap(const std::string& path) {
    auto image = std::make_unique<Fl_BMP_Image>(path.c_str());
    if (image->fail() != 0 || image->w() <= 0 || image->h() <= 0) {
        return nullptr;
    }
    return image;
}

// The pointing hand is drawn in black and white on magenta, which becomes
// see-through here.
std::unique_ptr<Fl_RGB_Image> LoadPointer(const std::string& path) {
    const std::unique_ptr<Fl_RGB_Image> bitmap = LoadBitmap(path);
    if (!bitmap || bitmap->d() != 3 || bitmap->w() != POINTER_SIZE || bitmap->h() != POINTER_SIZE) {
        return nullptr;
    }
    const auto* source = reinterpret_cast<const uchar*>(bitmap->data()[0]);
    auto pixels = std::make_unique<uchar[]>(POINTER_SIZE * POINTER_SIZE * 4);
    for (int index = 0; index < POINTER_SIZE * POINTER_SIZE; ++index) {
        const uchar* rgb = source + index * 3;
        const bool transparent = rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255;
        uchar* rgba = pixels.get() + index * 4;
        std::copy(rgb, rgb + 3, rgba);
        rgba[3] = transparent ? 0 : 255;
    }
    auto pointer = std::make_unique<Fl_RGB_Image>(pixels.release(), POINTER_SIZE, POINTER_SIZE, 4);
    pointer->alloc_array = 1;
    return pointer;
}

}  // namespace

ClickLabel::ClickLabel(int x, int y, int width, int height, const char* text, const Fl_RGB_Image* pointer,
                       std::function<void()> onClick)
    : Fl_Box(x, y, width, height, text), pointer(pointer), onClick(std::move(onClick)) {}

int ClickLabel::handle(int event) {
    switch (event) {
        case FL_ENTER:
            if (pointer != nullptr) {
                window()->cursor(pointer, POINTER_HOT_X, POINTER_HOT_Y);
            } else {
                window()->cursor(FL_CURSOR_HAND);
            }
            return 1;
        case FL_LEAVE: window()->cursor(FL_CURSOR_DEFAULT); return 1;
        case FL_PUSH: return 1;
        case FL_RELEASE:
            if (Fl::event_inside(this)) {
                window()->cursor(FL_CURSOR_DEFAULT);
                onClick();
            }
            return 1;
        default: return Fl_Box::handle(event);
    }
}

void ClickLabel::draw() {
    draw_label();
    // FLTK labels have no underline of their own.
    fl_font(labelfont(), labelsize());
    int textWidth = 0;
    int textHeight = 0;
    fl_measure(label(), textWidth, textHeight, 0);
    const int left = x() + (w() - textWidth) / 2;
    const int baseline = y() + fl_height() - fl_descent() + 2;
    fl_color(labelcolor());
    fl_rectf(left, baseline, textWidth, labelsize() / 16 + 1);
}

StartForm::StartForm(Game& game, const std::string& programDirectory) : game(game) {
    Fl::set_font(SANS_BOLD, "BArial");
    Fl::set_font(MONO_BOLD, "BCourier New");
    logo = LoadBitmap(programDirectory + "/Start/Logo.bmp");
    icon = LoadBitmap(programDirectory + "/" + platform::WINDOW_ICON_FILE);
    pointer = LoadPointer(programDirectory + "/Start/Pointer.bmp");
    // The same class as the game window, which the desktop entry names.
    Fl_Window::default_xclass(platform::WINDOW_CLASS);

    // Centred only when it shows: asking for the screen opens the display,
    // and the form is built without one.
    window = std::make_unique<Fl_Double_Window>(Pixels(8655), Pixels(7290), APPLICATION_TITLE);
    window->border(0);
    window->color(BACKGROUND);
    window->callback(OnWindowClose, this);
    if (icon) {
        window->icon(icon.get());
    }
    AddLabels();
    AddInputs();
    AddButtons();
    window->end();
}

void StartForm::AddLabels() {
    // The picture box takes the size of its picture.
    auto* picture = new Fl_Box(Pixels(1200), Pixels(360), Pixels(5955), Pixels(855));
    picture->box(FL_NO_BOX);
    if (logo) {
        picture->image(logo.get());
        picture->size(logo->w(), logo->h());
    }

    const LabelLook small = {SANS_BOLD, 9.75, HIGHLIGHT_TEXT, false};
    AddLabel(7320, 120, 1155, 555, "TVX", {SANS_BOLD, 18, HIGHLIGHT_TEXT, true});
    AddLabel(1680, 1320, 5355, 615, "Version '06", {SANS_BOLD, 24, fl_rgb_color(255, 128, 0), true});
    AddLabel(2640, 2520, 3075, 555, RIGHTS_HOLDER_LINE, {SANS_BOLD, 9.75, fl_rgb_color(255, 255, 0), true});
    AddLabel(3420, 3240, 2055, 435, "WARNING", {MONO_BOLD, 24, HIGHLIGHT_TEXT, false});
    AddLabel(360, 3840, 8055, 495, WARNING_TEXT, {SANS_BOLD, 9.75, HIGHLIGHT_TEXT, true});
    AddLabel(240, 4440, 6135, 315, NAME_PROMPT.c_str(), small);
    AddLabel(1200, 5460, 1155, 315, "Resolution:", small);
    deviceInfo = AddLabel(1080, 5880, 3615, 315, "", small);
}

void StartForm::AddInputs() {
    nameBox = new Fl_Input(Pixels(3840), Pixels(4920), Pixels(2355), Pixels(315));
    nameBox->maximum_size(HIGHSCORE_NAME_LIMIT);
    nameBox->textsize(PointsToPixels(9.75));
    resolutionList = new Fl_Choice(Pixels(2640), Pixels(5460), Pixels(2355), Pixels(315));
    resolutionList->textsize(PointsToPixels(9.75));
}

void StartForm::AddButtons() {
    const auto style = [](ClickLabel* button) {
        button->box(FL_NO_BOX);
        button->labelfont(MONO_BOLD);
        button->labelsize(PointsToPixels(36));
        button->labelcolor(HIGHLIGHT_TEXT);
        button->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_CLIP);
    };
    style(new ClickLabel(Pixels(1260), Pixels(6180), Pixels(2415), Pixels(795), "ENTER", pointer.get(),
                         [this] { Enter(); }));
    style(new ClickLabel(Pixels(5280), Pixels(6180), Pixels(2415), Pixels(795), "LEAVE", pointer.get(),
                         [this] { LeaveProgram(game.Engine); }));
}

// Escape does not close the start window; the desktop closing it counts as
// "LEAVE".
void StartForm::OnWindowClose(Fl_Widget*, void* form) {
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
        return;
    }
    LeaveProgram(static_cast<StartForm*>(form)->game.Engine);
}

void StartForm::Enter() {
    ChooseScreen();
    EnterGame(game, *this);
}

void StartForm::OnPadPoll(void* form) {
    auto* self = static_cast<StartForm*>(form);
    Fl::repeat_timeout(PAD_POLL_SECONDS, OnPadPoll, form);
    // A message box over the window answers the pads itself.
    if (Fl::modal() != nullptr) {
        return;
    }
    switch (ReadStartPads(*self->padInput, *self)) {
        case StartPadAction::Enter: self->Enter(); break;
        case StartPadAction::Leave: LeaveProgram(self->game.Engine); break;
        case StartPadAction::Nothing: break;
    }
}

// The screen the start window stands on is the game's: its modes are
// offered and the full-screen display covers it.
void StartForm::ChooseScreen() {
    SkipOnFailure([&] {
        game.Engine.Platform().Windows().ChooseScreenAt(window->x() + window->w() / 2,
                                                        window->y() + window->h() / 2);
    });
}

void StartForm::CentreOnScreen() {
    int screenX = 0, screenY = 0, screenWidth = 0, screenHeight = 0;
    Fl::screen_xywh(screenX, screenY, screenWidth, screenHeight);
    window->position(screenX + (screenWidth - window->w()) / 2, screenY + (screenHeight - window->h()) / 2);
}

void StartForm::LoadAndShow() {
    CentreOnScreen();
    ChooseScreen();
    LoadStartScreen(game.Engine, *this);
    window->show();
    SkipOnFailure([&] { padInput = game.Engine.Platform().OpenInput(); });
    if (padInput) {
        Fl::add_timeout(PAD_POLL_SECONDS, OnPadPoll, this);
    }
}

void StartForm::ClearResolutions() { resolutionList->clear(); }

// Entries such as "800 x 600" hold none of the characters that add() reads
// as menu syntax.
void StartForm::AddResolution(const std::string& entry) { resolutionList->add(entry.c_str()); }

// The menu array ends with an extra terminating item once it has entries.
int StartForm::ResolutionCount() const { return resolutionList->size() > 0 ? resolutionList->size() - 1 : 0; }

int StartForm::SelectedResolution() const { return resolutionList->value(); }

void StartForm::SelectResolution(int index) {
    const bool inList = index >= 0 && index < ResolutionCount();
    resolutionList->value(inList ? resolutionList->menu() + index : nullptr);
}

std::string StartForm::NameText() const { return nameBox->value(); }

void StartForm::SetNameText(const std::string& name) { nameBox->value(name.c_str()); }

void StartForm::SetDeviceInfo(const std::string& text) {
    deviceInfoText = text;
    deviceInfo->label(deviceInfoText.c_str());
}

void StartForm::HideStartWindow() {
    Fl::remove_timeout(OnPadPoll, this);
    padInput.reset();
    window->hide();
}
