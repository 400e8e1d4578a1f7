// The highscore table on screen: the entries centred, this game's entry
// in red, then Escape.
#include "game/HighscoreScreen.h"

#include <string>

#include "game/HighscoreTable.h"
#include "game/TextLayout.h"
#include "game/TextScreen.h"

using namespace platform;

namespace {

std::string EntryLine(const HighscoreTable& table, int entry) {
    return std::to_string(entry + 1) + ".: " + std::to_string(table.HighscoreScores[entry]) + " points of " +
           table.HighscoreNames[entry];
}

}  // namespace

void ShowHighscore(Zi3v& engine, int16_t ThisScore, bool ShowThisGame, int16_t NewEntryRank) {
    const HighscoreTable table = ReadHighscoreTable(engine);
    Surface& primary = Required(engine.Primary);
    const auto drawLine = [&](int16_t line, const std::string& text) {
        primary.DrawText(TextCenterX(engine, TextLength(text)), TextLineY(engine, line, 10, 40), text);
    };

    drawLine(0, "HIGHSCORE");
    for (int16_t entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        if (table.HighscoreNames[entry].empty()) {
            continue;
        }
        primary.SetTextColor(ShowThisGame && entry == NewEntryRank ? COLOR_RED : COLOR_BLACK);
        drawLine(static_cast<int16_t>(entry + 2), EntryLine(table, entry));
    }
    primary.SetTextColor(COLOR_BLACK);
    if (ShowThisGame) {
        drawLine(8, "This game: " + std::to_string(ThisScore) + " points");
    }
    drawLine(9, "ESC to continue");
    WaitForEscape(engine);
}
