// The highscore table on screen: the entries centred, this game's entry
// in red, then Escape; with replays, the marker over the entries whose
// rounds can be watched.
#include "game/HighscoreScreen.h"

#include <array>
#include <string>

#include "game/HighscoreTable.h"
#include "game/Keyboard.h"
#include "game/TextLayout.h"
#include "game/TextScreen.h"

using namespace platform;

namespace {

constexpr int16_t LINES = 10;
constexpr int16_t LINE_HEIGHT = 40;
// Why a round could not be watched: the free line under the title.
constexpr int16_t MESSAGE_LINE = 1;
// The free line between the table's last entry and "This game".
constexpr int16_t WORLD_LINE = 7;
constexpr int16_t NO_ENTRY = -1;
// Stands in black two characters before the marked entry's text.
constexpr const char* MARKER = ">";

std::string EntryLine(const HighscoreTable& table, int entry) {
    return std::to_string(entry + 1) + ".: " + std::to_string(table.HighscoreScores[entry]) + " points of " +
           table.HighscoreNames[entry];
}

// The table's lines on the visible surface, each one drawn or taken away
// alone: the screen is white, so white rows across a line's band take its
// text away and nothing else.
class HighscorePage {
public:
    HighscorePage(Zi3v& engine, int16_t thisScore, bool showThisGame, int16_t newEntryRank)
        : engine(engine),
          screen(engine.Screen()),
          thisScore(thisScore),
          showThisGame(showThisGame),
          newEntryRank(newEntryRank) {}

    // Reads the table afresh and draws it whole.
    void Draw() {
        table = ReadHighscoreTable(engine);
        DrawLine(0, "HIGHSCORE");
        for (int16_t entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
            DrawEntry(entry, false);
        }
        screen.SetTextColor(ScreenSurface::Visible, COLOR_BLACK);
        if (showThisGame) {
            DrawLine(8, "This game: " + std::to_string(thisScore) + " points");
        }
        DrawLine(9, "ESC to continue");
    }

    // An entry's line, in red when it is this game's, marked or not; an
    // empty name leaves the line empty.
    void DrawEntry(int16_t entry, bool marked) {
        const std::string& name = table.HighscoreNames[entry];
        if (name.empty()) {
            return;
        }
        const int16_t line = static_cast<int16_t>(entry + 2);
        const std::string text = EntryLine(table, entry);
        screen.SetTextColor(ScreenSurface::Visible,
                            showThisGame && entry == newEntryRank ? COLOR_RED : COLOR_BLACK);
        DrawLine(line, text);
        if (marked) {
            screen.SetTextColor(ScreenSurface::Visible, COLOR_BLACK);
            const int16_t length = TextLength(text);
            const int32_t charWidth = TextCenterX(engine, length) - TextCenterX(engine, length + 2);
            screen.DrawText(ScreenSurface::Visible, TextCenterX(engine, length) - 2 * charWidth, LineY(line),
                            MARKER);
        }
    }

    void RedrawEntry(int16_t entry, bool marked) {
        EraseLine(static_cast<int16_t>(entry + 2));
        DrawEntry(entry, marked);
    }

    // A black line of its own, centred, in place of `old`: an empty one is
    // nothing to take away, or nothing to draw.
    void ReplaceLine(int16_t line, const std::string& old, const std::string& text) {
        if (!old.empty()) {
            EraseLine(line);
        }
        screen.SetTextColor(ScreenSurface::Visible, COLOR_BLACK);
        if (!text.empty()) {
            DrawLine(line, text);
        }
    }

    const HighscoreTable& Table() const { return table; }

private:
    int32_t LineY(int16_t line) const { return TextLineY(engine, line, LINES, LINE_HEIGHT); }

    void DrawLine(int16_t line, const std::string& text) {
        screen.DrawText(ScreenSurface::Visible, TextCenterX(engine, TextLength(text)), LineY(line), text);
    }

    void EraseLine(int16_t line) {
        const int32_t top = LineY(line);
        screen.SetTextColor(ScreenSurface::Visible, COLOR_WHITE);
        for (int32_t y = top; y < top + LINE_HEIGHT; ++y) {
            screen.DrawLine(ScreenSurface::Visible, 0, y, screen.Size().width - 1, y);
        }
    }

    Zi3v& engine;
    EngineScreen& screen;
    int16_t thisScore;
    bool showThisGame;
    int16_t newEntryRank;
    HighscoreTable table;
};

// The world table's line under the entries, drawn again only when it
// changes.
class WorldLine {
public:
    WorldLine(HighscorePage& page, const WorldTableLink* world) : page(page), world(world) {}

    void Follow() {
        if (world == nullptr) {
            return;
        }
        const std::string line = world->StandingLine();
        if (line == shown) {
            return;
        }
        SkipOnFailure([&] { page.ReplaceLine(WORLD_LINE, shown, line); });
        shown = line;
    }
    // The page was drawn afresh without it.
    void Lost() { shown.clear(); }

private:
    HighscorePage& page;
    const WorldTableLink* world;
    std::string shown;
};

// The entry marked next from `from` in direction `step` (+1 down, -1 up)
// among those on record; `from` when there is none. Nothing marked yet,
// Down starts at the top and Up at the bottom.
int16_t NextOnRecord(const std::array<bool, HIGHSCORE_ENTRIES>& onRecord, int16_t from, int step) {
    int16_t entry = from == NO_ENTRY ? static_cast<int16_t>(step > 0 ? -1 : HIGHSCORE_ENTRIES) : from;
    for (entry = static_cast<int16_t>(entry + step); entry >= 0 && entry < HIGHSCORE_ENTRIES;
         entry = static_cast<int16_t>(entry + step)) {
        if (onRecord[static_cast<size_t>(entry)]) {
            return entry;
        }
    }
    return from;
}

// What the player pressed since the last look.
struct TablePress {
    bool escape = false;
    bool watch = false;
    // +1 Down, -1 Up, 0 neither or both.
    int step = 0;
};

// A key counts once per press: it must be seen up before it counts again.
// Return held when the screen opens (it chose the menu's item), and every
// key held when a watched round ends, count only once let go; Escape held
// when the screen opens leaves at once, as it always has.
class KeyPresses {
public:
    TablePress Take(const KeyboardState& keys) {
        TablePress press;
        press.escape = Pressed(ESCAPE, KeyDown(keys, KEY_ESCAPE));
        press.watch = Pressed(RETURN, KeyDown(keys, KEY_RETURN) || KeyDown(keys, KEY_NUMPAD_ENTER));
        press.step =
            (Pressed(DOWN, KeyDown(keys, KEY_DOWN)) ? 1 : 0) - (Pressed(UP, KeyDown(keys, KEY_UP)) ? 1 : 0);
        return press;
    }
    void HoldAll() { wasDown = {true, true, true, true}; }

private:
    enum Key : size_t { ESCAPE, RETURN, UP, DOWN };
    bool Pressed(Key key, bool down) {
        const bool pressed = down && !wasDown[key];
        wasDown[key] = down;
        return pressed;
    }
    std::array<bool, 4> wasDown = {false, true, false, false};
};

// Up, Down and Return over the entries on record until Escape.
void ChooseAndWatch(Zi3v& engine, HighscorePage& page, WorldLine& worldLine,
                    const HighscoreWatching& watching) {
    std::array<bool, HIGHSCORE_ENTRIES> onRecord = watching.replays->OnRecord(page.Table());
    int16_t marked = NO_ENTRY;
    std::string message;
    KeyPresses presses;
    KeyboardState keys = {};
    for (;;) {
        engine.Platform().Windows().ProcessEvents();
        engine.Input().ReadKeyboard(keys);
        const TablePress press = presses.Take(keys);
        if (press.escape) {
            return;
        }
        const int16_t next = press.step == 0 ? marked : NextOnRecord(onRecord, marked, press.step);
        if (next != marked) {
            SkipOnFailure([&] {
                page.ReplaceLine(MESSAGE_LINE, message, "");
                if (marked != NO_ENTRY) {
                    page.RedrawEntry(marked, false);
                }
                page.RedrawEntry(next, true);
            });
            marked = next;
            message.clear();
        }
        if (press.watch && marked != NO_ENTRY) {
            message = watching.replays->Watch(page.Table(), marked);
            SkipOnFailure([&] { ClearScreen(engine, watching.background); });
            engine.Screen().SetTextColor(ScreenSurface::Visible, COLOR_BLACK);
            page.Draw();
            onRecord = watching.replays->OnRecord(page.Table());
            if (!onRecord[static_cast<size_t>(marked)]) {
                marked = NO_ENTRY;
            }
            SkipOnFailure([&] {
                if (marked != NO_ENTRY) {
                    page.RedrawEntry(marked, true);
                }
                page.ReplaceLine(MESSAGE_LINE, "", message);
            });
            worldLine.Lost();
            presses.HoldAll();
        }
        worldLine.Follow();
        WaitForInput(engine);
    }
}

}  // namespace

void ShowHighscore(Zi3v& engine, int16_t ThisScore, bool ShowThisGame, int16_t NewEntryRank,
                   const WorldTableLink* world, const HighscoreWatching& watching) {
    HighscorePage page(engine, ThisScore, ShowThisGame, NewEntryRank);
    page.Draw();
    WorldLine worldLine(page, world);
    if (watching.replays != nullptr) {
        ChooseAndWatch(engine, page, worldLine, watching);
        return;
    }
    WaitForEscape(engine, [&] { worldLine.Follow(); });
}
