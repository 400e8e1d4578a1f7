/*
 * Runs a loop that edits a working copy of the player's options and hands each change to the game
 * and the engine as it is made. On each pass Run reads the keyboard, Answer turns new key presses
 * into a change, and Draw repaints only if Answer says so. The selected line decides the page, the
 * hint and what the keys do. Escape is the way out of the loop, and it writes the copy to the
 * options file.
 */
#include "game/OptionsScreen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/platform/ControlNames.h"
#include "files/OptionsFile.h"
#include "game/Keyboard.h"
#include "game/PlayerOptions.h"
#include "game/TextLayout.h"
#include "game/TextScreen.h"

using namespace platform;

namespace {

// What each setting is called on its line, in the settings' order.
constexpr std::array<const char*, SETTING_COUNT> LABELS = {
    "Forward",       "Back",          "Step left",      "Step right",  "Fire",         "End round",
    "Mouse speed",   "Invert mouse",  "Pad look speed", "Invert pad",  "Pad rumble",   "Pad fire",
    "Pad end round", "Field of view", "Muzzle flash",   "Window mode", "Window width", "Window height",
    "Frame cap",     "Volume",        "Online scores",
};

constexpr const char* WASD_LINE = "Walk with W A S D";
// Each setting is paired with the control name it gets; TakeWasd sets all four before it checks
// for clashes.
constexpr std::array<std::pair<Setting, const char*>, 4> WASD = {
    {{Setting::Forward, "W"}, {Setting::Back, "S"}, {Setting::Left, "A"}, {Setting::Right, "D"}}};

// The first line offers W A S D; every setting follows in its order.
constexpr int16_t LINE_COUNT = static_cast<int16_t>(SETTING_COUNT) + 1;
// The 15 rows make 450 pixels at this height, which fits a screen 480 high.
constexpr int16_t LINE_HEIGHT = 30;
constexpr int16_t MESSAGE_ROWS = 3;
// Title, blank, the page, blank, the message, the hint.
constexpr int16_t ROWS = OPTIONS_PAGE_LINES + MESSAGE_ROWS + 4;
constexpr int16_t FIRST_SETTING_ROW = 2;
// Works out as 2 + 8 + 1 = 11, so the message has rows 11 to 13 and the closing hint keeps row 14.
constexpr int16_t FIRST_MESSAGE_ROW = FIRST_SETTING_ROW + OPTIONS_PAGE_LINES + 1;
constexpr int16_t MARGIN = 10;

// The keys the screen answers to; a pad's d-pad, A and B press them too.
constexpr std::array<int, 7> SCREEN_KEYS = {KEY_UP,     KEY_DOWN,         KEY_LEFT,  KEY_RIGHT,
                                            KEY_RETURN, KEY_NUMPAD_ENTER, KEY_ESCAPE};

std::optional<Setting> SettingOf(int16_t line) {
    return line == 0 ? std::nullopt : std::optional<Setting>(static_cast<Setting>(line - 1));
}

bool IsBinding(Setting setting) {
    const SettingKind kind = RuleOf(setting).kind;
    return kind == SettingKind::Keys || kind == SettingKind::PadButtons;
}

// This only picks the hint. The values still go through Apply like the others.
bool ActsAtNextStart(Setting setting) {
    return setting == Setting::WindowMode || setting == Setting::WindowWidth ||
           setting == Setting::WindowHeight;
}

// The value as the line shows it.
std::string ValueText(const Options& options, Setting setting) {
    const std::string& text = options.Text(setting);
    // Only the shown text differs: a frame cap stored as "0" reads "1000 (top)" while the option
    // itself stays "0".
    switch (setting) {
        case Setting::Flash:
        case Setting::Volume: return text + "%";
        case Setting::WindowWidth:
        case Setting::WindowHeight: return text.empty() ? "screen size" : text;
        case Setting::MaxFps: return text == "0" ? "1000 (top)" : text;
        case Setting::Board: return text.empty() ? "off" : text;
        default: return text;
    }
}

class OptionsScreen {
public:
    // The background and the place are kept by reference and must outlive the screen; the options
    // are copied.
    OptionsScreen(Game& game, const std::shared_ptr<Surface>& background, const OptionsScreenPlace& place)
        : game(game),
          engine(game.Engine),
          background(background),
          place(place),
          options(game.PlayerOptions()) {
        // Whatever is down as the screen opens (the Return that chose it)
        // counts only once let go.
        held.fill(true);
        // Noted on opening, so that the scores can be switched back on later. The place is const,
        // but this member is a reference, so the caller's own string is written.
        if (!options.BoardAddress().empty()) {
            place.lastBoardAddress = options.BoardAddress();
        }
    }

    void Run() {
        Draw();
        for (;;) {
            KeyboardState keys = {};
            SkipOnFailure([&] { engine.Platform().Windows().ProcessEvents(); });
            SkipOnFailure([&] { engine.Input().ReadKeyboard(keys); });
            // Asked before the other keys, so Escape wins over anything pressed with it. The file
            // is written only here, changed or not.
            if (Pressed(keys, KEY_ESCAPE)) {
                SaveOptions(place.path, options, place.errors);
                return;
            }
            if (Answer(keys)) {
                Draw();
            }
            WaitForInput(engine);
        }
    }

private:
    // Whether `code` went down since the last read; every screen key's
    // state is noted as it is asked.
    bool Pressed(const KeyboardState& keys, int code) {
        // The code must be one of SCREEN_KEYS; for another, the index would be 7, one past the end
        // of held.
        const auto index = static_cast<size_t>(std::find(SCREEN_KEYS.begin(), SCREEN_KEYS.end(), code) -
                                               SCREEN_KEYS.begin());
        const bool down = KeyDown(keys, code);
        const bool pressed = down && !held[index];
        held[index] = down;
        return pressed;
    }

    // One read's keys; true when the screen changed.
    bool Answer(const KeyboardState& keys) {
        // Every key is asked before any branch, so that held is up to date for all of them
        // whichever key is acted on.
        const bool up = Pressed(keys, KEY_UP);
        const bool down = Pressed(keys, KEY_DOWN);
        const bool left = Pressed(keys, KEY_LEFT);
        const bool right = Pressed(keys, KEY_RIGHT);
        // A single | on purpose: || would skip the second call when Return was pressed and leave
        // the numpad key's state stale.
        const bool enter = Pressed(keys, KEY_RETURN) | Pressed(keys, KEY_NUMPAD_ENTER);
        // Runs on each pass, but the old message stays on the screen until a key causes the next
        // Draw.
        message.clear();
        if (up || down) {
            // Down wins if both were pressed, and the ends hold rather than wrap round.
            selected = static_cast<int16_t>(std::clamp(selected + (down ? 1 : -1), 0, LINE_COUNT - 1));
            return true;
        }
        const std::optional<Setting> setting = SettingOf(selected);
        if (left || right) {
            if (setting == Setting::Board) {
                SwitchBoard();
            } else if (setting) {
                options.Step(*setting, right ? +1 : -1);
                Apply();
            }
            return true;
        }
        if (enter) {
            if (!setting) {
                TakeWasd();
            } else if (IsBinding(*setting)) {
                Bind(*setting);
            }
            return true;
        }
        return false;
    }

    void SwitchBoard() {
        // Switching off must note the address before the reset, or there would be nothing to
        // switch back to. With no address known, only the message changes and nothing is applied.
        if (!options.BoardAddress().empty()) {
            place.lastBoardAddress = options.BoardAddress();
            options.Reset(Setting::Board);
        } else if (place.lastBoardAddress.empty()) {
            message = "Set an address for [online] board in options.ini first";
            return;
        } else {
            options.Set(Setting::Board, place.lastBoardAddress);
        }
        Apply();
    }

    void TakeWasd() {
        // The four keys go into a copy and are checked together. If Back were on W, giving Forward
        // W first would clash until Back got S. A clash that remains, say with Fire, leaves the
        // real options untouched.
        Options chosen = options;
        for (const auto& [setting, key] : WASD) {
            chosen.SetUnchecked(setting, key);
        }
        if (const std::optional<std::array<Setting, 2>> clash = chosen.FirstClash()) {
            message = "Refused: " + std::string(RuleOf((*clash)[0]).key) + " and " +
                      std::string(RuleOf((*clash)[1]).key) + " would share a control";
            return;
        }
        options = chosen;
        message = "W A S D walk now";
        Apply();
    }

    void Bind(Setting setting) {
        message = std::string("Press a control for ") + LABELS[static_cast<size_t>(setting)] + " (5 s)";
        // NextControl waits for up to five seconds, so the prompt has to be on the screen before
        // it.
        Draw();
        std::optional<std::string> name;
        name = engine.Input().NextControl(BINDING_WAIT_MS);
        // The control pressed, and a pad's A that also pressed Return, count
        // again only once let go.
        held.fill(true);
        if (!name) {
            message = "Nothing pressed: unchanged";
            return;
        }
        // Names come back in one spelling, a pad's in lower case ("a"), a
        // key's as SDL writes it ("A"), so the spelling tells them apart.
        const bool key = RuleOf(setting).kind == SettingKind::Keys;
        const std::optional<Control> control = ControlNamed(*name);
        // The name must survive being looked up and written again: a pad's "a" may find the key A,
        // but that is written "A", so it is refused for a key setting.
        const bool fits = key ? control && ControlName(*control) == *name : PadControlNamed(*name) == *name;
        if (!fits) {
            message = *name + (key ? " is not a key or mouse button" : " is not a pad button");
            return;
        }
        // Whatever text Set returns becomes the message for the next Draw.
        message = options.Set(setting, *name);
        Apply();
    }

    // The options act at once: the game keeps them for the next round and
    // the engine takes them now.
    void Apply() {
        game.SetPlayerOptions(options);
        ApplyOptions(engine, options);
    }

    // Used only while there is no message. The empty case comes first because the later tests read
    // the setting.
    std::string Hint(std::optional<Setting> setting) const {
        if (!setting) {
            return "Return: take W A S D";
        }
        if (ActsAtNextStart(*setting)) {
            return "Acts at the next start";
        }
        if (IsBinding(*setting)) {
            return "Return: bind. Left/Right: step";
        }
        return "Left/Right: change";
    }

    int16_t MostCharacters() const {
        // Character width is taken as the point size less 4: at size 24 on a 640 wide screen, 620
        // / 20 gives 31 characters. The floor of 1 keeps a tiny font from dividing by zero or
        // less.
        const double characterWidth = static_cast<double>(engine.Screen().Font().pointSize) - 4.0;
        return static_cast<int16_t>((engine.Screen().Size().width - 2 * MARGIN) /
                                    std::max(characterWidth, 1.0));
    }

    // The text cut to the screen's width, "..." marking the cut.
    std::string Fitted(const std::string& text) const {
        // At least 4, so that one character is left beside the dots. With room for 10, a text of
        // 12 keeps its first 7 and gets "...".
        const auto most = static_cast<size_t>(std::max<int16_t>(MostCharacters(), 4));
        return text.size() <= most ? text : text.substr(0, most - 3) + "...";
    }

    // The message in rows of the screen's width, broken between words.
    std::vector<std::string> MessageRows() const {
        const auto most = static_cast<size_t>(std::max<int16_t>(MostCharacters(), 4));
        // Starts with one empty row so that rows.back() is valid from the first word on.
        std::vector<std::string> rows(1);
        size_t start = 0;
        while (start < message.size()) {
            size_t end = message.find(' ', start);
            end = end == std::string::npos ? message.size() : end;
            const std::string word = message.substr(start, end - start);
            std::string& row = rows.back();
            // The 1 is the space between words. An empty row takes its word however long, and
            // Fitted cuts it afterwards. The row reference must not be used after push_back, which
            // may move the rows.
            if (!row.empty() && row.size() + 1 + word.size() > most) {
                rows.push_back(word);
            } else {
                row += (row.empty() ? "" : " ") + word;
            }
            start = end + 1;
        }
        for (std::string& row : rows) {
            row = Fitted(row);
        }
        return rows;
    }

    void DrawRow(int16_t row, const std::string& text) {
        SkipOnFailure([&] {
            engine.Screen().DrawText(ScreenSurface::Visible, TextCenterX(engine, TextLength(text)),
                                     TextLineY(engine, row, ROWS, LINE_HEIGHT), text);
        });
    }

    void Draw() {
        SkipOnFailure([&] { ClearScreen(engine, background); });
        SkipOnFailure([&] { engine.Screen().SetTextColor(ScreenSurface::Visible, COLOR_BLACK); });
        const int16_t page = selected / OPTIONS_PAGE_LINES;
        const int16_t pages = (LINE_COUNT + OPTIONS_PAGE_LINES - 1) / OPTIONS_PAGE_LINES;
        DrawRow(0, "OPTIONS " + std::to_string(page + 1) + "/" + std::to_string(pages));
        const int16_t first = page * OPTIONS_PAGE_LINES;
        const int16_t last = std::min<int16_t>(first + OPTIONS_PAGE_LINES, LINE_COUNT);
        for (int16_t line = first; line < last; ++line) {
            SkipOnFailure([&] { SetMenuItemColor(engine, selected, line); });
            const std::optional<Setting> setting = SettingOf(line);
            DrawRow(FIRST_SETTING_ROW + line - first,
                    Fitted(setting ? std::string(LABELS[static_cast<size_t>(*setting)]) + ": " +
                                         ValueText(options, *setting)
                                   : WASD_LINE));
        }
        // The last line's colour would otherwise carry over to the message and the closing hint.
        SkipOnFailure([&] { engine.Screen().SetTextColor(ScreenSurface::Visible, COLOR_BLACK); });
        const std::vector<std::string> rows =
            message.empty() ? std::vector<std::string>{Hint(SettingOf(selected))} : MessageRows();
        // Rows beyond the third are dropped, which keeps a long message off the closing hint.
        for (size_t row = 0; row < rows.size() && row < MESSAGE_ROWS; ++row) {
            DrawRow(static_cast<int16_t>(FIRST_MESSAGE_ROW + row), rows[row]);
        }
        DrawRow(ROWS - 1, "Esc: save and leave");
    }

    Game& game;
    Zi3v& engine;
    const std::shared_ptr<Surface>& background;
    const OptionsScreenPlace& place;
    // The working copy; the game and the engine see a change only through Apply.
    Options options;
    // A line, not a setting: SettingOf converts it.
    int16_t selected = 0;
    std::string message;
    // Each screen key as last read, in SCREEN_KEYS' order.
    std::array<bool, SCREEN_KEYS.size()> held = {};
};

}  // namespace

void ShowOptionsScreen(Game& game, const std::shared_ptr<Surface>& background,
                       const OptionsScreenPlace& place) {
    OptionsScreen(game, background, place).Run();
}
