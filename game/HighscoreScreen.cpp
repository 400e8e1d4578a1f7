// The highscore table on screen: the entries centred, this game's entry
// in red, then Escape.
#include "game/HighscoreScreen.h"

#include <string>

#include "game/HighscoreTable.h"
#include "game/TextLayout.h"
#include "game/TextScreen.h"

using namespace platform;

namespace {

// The free line between the table's last entry and "This game".
constexpr int16_t WORLD_LINE = 7;

std::string EntryLine(const HighscoreTable& table, int entry) {
    return std::to_string(entry + 1) + ".: " + std::to_string(table.HighscoreScores[entry]) + " points of " +
           table.HighscoreNames[entry];
}

}  // namespace

void ShowHighscore(Zi3v& engine, int16_t ThisScore, bool ShowThisGame, int16_t NewEntryRank,
                   const WorldTableLink* world) {
    const HighscoreTable table = ReadHighscoreTable(engine);
    EngineScreen& screen = engine.Screen();
    const auto drawLine = [&](int16_t line, const std::string& text) {
        screen.DrawText(ScreenSurface::Visible, TextCenterX(engine, TextLength(text)),
                        TextLineY(engine, line, 10, 40), text);
    };

    drawLine(0, "HIGHSCORE");
    for (int16_t entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        if (table.HighscoreNames[entry].empty()) {
            continue;
        }
        screen.SetTextColor(ScreenSurface::Visible,
                            ShowThisGame && entry == NewEntryRank ? COLOR_RED : COLOR_BLACK);
        drawLine(static_cast<int16_t>(entry + 2), EntryLine(table, entry));
    }
    screen.SetTextColor(ScreenSurface::Visible, COLOR_BLACK);
    if (ShowThisGame) {
        drawLine(8, "This game: " + std::to_string(ThisScore) + " points");
    }
    drawLine(9, "ESC to continue");
    if (world == nullptr) {
        WaitForEscape(engine);
        return;
    }
    // The screen is white: white rows across the line's band take the old
    // text away, and the new one takes its place without redrawing the table.
    const auto eraseLine = [&](int16_t line) {
        const int32_t top = TextLineY(engine, line, 10, 40);
        screen.SetTextColor(ScreenSurface::Visible, COLOR_WHITE);
        for (int32_t y = top; y < top + 40; ++y) {
            screen.DrawLine(ScreenSurface::Visible, 0, y, screen.Size().width - 1, y);
        }
    };
    std::string shown;
    WaitForEscape(engine, [&] {
        const std::string line = world->StandingLine();
        if (line == shown) {
            return;
        }
        SkipOnFailure([&] {
            if (!shown.empty()) {
                eraseLine(WORLD_LINE);
            }
            screen.SetTextColor(ScreenSurface::Visible, COLOR_BLACK);
            if (!line.empty()) {
                drawLine(WORLD_LINE, line);
            }
        });
        shown = line;
    });
}
