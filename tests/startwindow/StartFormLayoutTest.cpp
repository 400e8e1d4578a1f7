#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/test/TestPlatform.h"
#include "game/Menu.h"
#include "start/StartForm.h"

namespace {

constexpr int TWIPS_PER_PIXEL = 15;

enum class Kind { Picture, Label, TextBox, DropDown, Button };

struct Rgb {
    unsigned char r, g, b;
};

// The system's highlight-text colour, which the game takes as white.
constexpr Rgb HIGHLIGHT_TEXT = {255, 255, 255};
constexpr Rgb BACKGROUND = {128, 128, 255};

struct ControlCase {
    const char* name;
    Kind kind;
    int left, top, width, height;  // twips
    const char* caption;
    // The design's font, or "" where it names none.
    const char* font;
    double points;
    Rgb text;
    bool centred;
};

// The controls in the order the window holds them, as designed in twips.
const std::vector<ControlCase> CONTROLS = {
    {"Picture2", Kind::Picture, 1200, 360, 5955, 855, "", "", 0, {}, false},
    {"Label5", Kind::Label, 7320, 120, 1155, 555, "TVX", "Arial", 18, HIGHLIGHT_TEXT, true},
    {"Label6", Kind::Label, 1680, 1320, 5355, 615, "Version '06", "MS Sans Serif", 24, {255, 128, 0}, true},
    {"Label7",
     Kind::Label,
     2640,
     2520,
     3075,
     555,
     RIGHTS_HOLDER_LINE,
     "MS Sans Serif",
     9.75,
     {255, 255, 0},
     true},
    {"Label1", Kind::Label, 3420, 3240, 2055, 435, "WARNING", "Courier New", 24, HIGHLIGHT_TEXT, false},
    {"Label2", Kind::Label, 360, 3840, 8055, 495,
     "Tarvex uses brutal scenes, like an ego-shooter. You play against a bot, and the goal is to get as many "
     "points "
     "as possible by fragging the bot. ",
     "MS Sans Serif", 9.75, HIGHLIGHT_TEXT, true},
    {"Label4", Kind::Label, 240, 4440, 6135, 315,
     "Your name (for the highscore), maximum 14 characters:", "MS Sans Serif", 9.75, HIGHLIGHT_TEXT, false},
    {"Label3", Kind::Label, 1200, 5460, 1155, 315, "Resolution:", "MS Sans Serif", 9.75, HIGHLIGHT_TEXT,
     false},
    {"RenderDevInfo", Kind::Label, 1080, 5880, 3615, 315, "", "MS Sans Serif", 9.75, HIGHLIGHT_TEXT, false},
    {"YNameTextBox", Kind::TextBox, 3840, 4920, 2355, 315, "", "", 0, {}, false},
    {"ResCombo", Kind::DropDown, 2640, 5460, 2355, 315, "", "", 0, {}, false},
    {"GoForIt", Kind::Button, 1260, 6180, 2415, 795, "ENTER", "Courier New", 36, HIGHLIGHT_TEXT, true},
    {"LeaveIt", Kind::Button, 5280, 6180, 2415, 795, "LEAVE", "Courier New", 36, HIGHLIGHT_TEXT, true},
};

// The fonts of the design are not on every system: the sans-serif ones
// become one bold sans face, "Courier New" a bold monospaced one, the face
// of the game's own text. FLTK names a bold face with a leading "B".
std::string FaceFor(const std::string& designFont) {
    return designFont == "Courier New" ? "BCourier New" : "BArial";
}

// At 96 dots per inch, to the nearest pixel.
int PixelSize(double points) { return static_cast<int>(points * 96.0 / 72.0 + 0.5); }

// Colours by their red, green and blue, whether FLTK holds them as an index
// of its colour map or as RGB.
std::vector<int> Components(Fl_Color color) {
    unsigned char r = 0, g = 0, b = 0;
    Fl::get_color(color, r, g, b);
    return {r, g, b};
}
std::vector<int> Components(const Rgb& rgb) { return {rgb.r, rgb.g, rgb.b}; }

class StartFormLayoutTest : public ::testing::Test {
protected:
    testplatform::TestPlatform platform;
    Zi3v engine{platform};
    Game game{engine};
    // Built, never shown: no display is opened.
    StartForm form{game, TARVEX_ASSETS_DIR};
    const Fl_Double_Window& window = form.Window();
};

TEST_F(StartFormLayoutTest, WindowIsBorderlessAndSizedInTwips) {
    EXPECT_EQ(window.w() * TWIPS_PER_PIXEL, 8655);
    EXPECT_EQ(window.h() * TWIPS_PER_PIXEL, 7290);
    EXPECT_STREQ(window.label(), "Tarvex");
    EXPECT_EQ(window.border(), 0);
    EXPECT_EQ(Components(window.color()), Components(BACKGROUND));
    EXPECT_FALSE(window.visible());
}

TEST_F(StartFormLayoutTest, EachControlHasItsPlaceSizeCaptionFontAndColours) {
    ASSERT_EQ(window.children(), static_cast<int>(CONTROLS.size()));
    for (size_t index = 0; index < CONTROLS.size(); ++index) {
        const ControlCase& c = CONTROLS[index];
        SCOPED_TRACE(c.name);
        const Fl_Widget& control = *window.child(static_cast<int>(index));
        EXPECT_EQ(control.x() * TWIPS_PER_PIXEL, c.left);
        EXPECT_EQ(control.y() * TWIPS_PER_PIXEL, c.top);
        EXPECT_EQ(control.w() * TWIPS_PER_PIXEL, c.width);
        EXPECT_EQ(control.h() * TWIPS_PER_PIXEL, c.height);
        switch (c.kind) {
            case Kind::Picture:
                // The box took the logo's size, which is the design's.
                ASSERT_NE(control.image(), nullptr);
                EXPECT_EQ(control.box(), FL_NO_BOX);
                break;
            case Kind::TextBox: {
                const auto* box = dynamic_cast<const Fl_Input*>(&control);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->maximum_size(), 14);
                break;
            }
            case Kind::DropDown:
                // A choice from the list only, nothing typed.
                EXPECT_NE(dynamic_cast<const Fl_Choice*>(&control), nullptr);
                break;
            case Kind::Label:
            case Kind::Button: {
                EXPECT_EQ(c.kind == Kind::Button, dynamic_cast<const ClickLabel*>(&control) != nullptr);
                EXPECT_STREQ(control.label() != nullptr ? control.label() : "", c.caption);
                EXPECT_STREQ(Fl::get_font(control.labelfont()), FaceFor(c.font).c_str());
                EXPECT_EQ(control.labelsize(), PixelSize(c.points));
                EXPECT_EQ(Components(control.labelcolor()), Components(c.text));
                // On the window's own background.
                EXPECT_EQ(control.box(), FL_NO_BOX);
                EXPECT_EQ((control.align() & FL_ALIGN_LEFT) == 0, c.centred);
                break;
            }
        }
    }
}

}  // namespace
