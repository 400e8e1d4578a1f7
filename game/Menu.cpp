#include "game/Menu.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>

#include "files/OptionsFile.h"
#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/HighscoreScreen.h"
#include "game/HighscoreTable.h"
#include "game/Keyboard.h"
#include "game/LevelLoading.h"
#include "game/OptionsScreen.h"
#include "game/TextLayout.h"
#include "game/TextScreen.h"

using namespace platform;

namespace {

// The items from the top; an item's value is its line.
enum class MenuItem : int16_t {
    NewGame = 0,
    Highscore = 1,
    Credits = 2,
    Options = 3,
    Exit = 4,
};

constexpr int16_t LAST_ITEM = static_cast<int16_t>(MenuItem::Exit);
constexpr int16_t LINE_HEIGHT = 40;

const std::array<const char*, LAST_ITEM + 1> ITEM_TEXTS = {
    "Start a new game", "Highscore", "Credits", "Options", "Exit game",
};

// Everything the menu keeps between passes, for as long as it runs.
struct MenuState {
    MenuState(Game& game, const std::string& playerName)
        : game(game), engine(game.Engine), playerName(playerName) {}

    Game& game;
    Zi3v& engine;
    const std::string& playerName;
    std::shared_ptr<Surface> background;
    int16_t selectedItem = 0;
    bool redrawMenu = true;
    bool keyLatch = false;
    // The item chosen on this pass, if any.
    std::optional<MenuItem> menuAction;
    int16_t gameScore = 0;
    // The working copy of the table for the whole run.
    HighscoreTable highscore;
    // The Options screen's last world table's address, for the session.
    std::string lastBoardAddress;
};

// Text centred by its own length on line `line` of a block of `count`.
void DrawCentredLine(Zi3v& engine, int16_t line, int16_t count, const std::string& text) {
    SkipOnFailure([&] {
        engine.Screen().DrawText(ScreenSurface::Visible, TextCenterX(engine, TextLength(text)),
                                 TextLineY(engine, line, count, LINE_HEIGHT), text);
    });
}

void SetPrimaryColor(Zi3v& engine, uint32_t color) {
    SkipOnFailure([&] { engine.Screen().SetTextColor(ScreenSurface::Visible, color); });
}

void ClearMenuScreen(MenuState& menu) {
    SkipOnFailure([&] { ClearScreen(menu.engine, menu.background); });
}

// An arrow moves the highlight once per press: the latch holds it until
// neither arrow is down.
void ReadArrows(MenuState& menu, const KeyboardState& keys) {
    const bool up = KeyDown(keys, KEY_UP);
    const bool down = KeyDown(keys, KEY_DOWN);
    if (up) {
        if (!menu.keyLatch && menu.selectedItem != 0) {
            --menu.selectedItem;
            menu.redrawMenu = true;
        }
        menu.keyLatch = true;
    }
    if (down) {
        if (!menu.keyLatch && menu.selectedItem != LAST_ITEM) {
            ++menu.selectedItem;
            menu.redrawMenu = true;
        }
        menu.keyLatch = true;
    }
    if (!up && !down) {
        menu.keyLatch = false;
    }
}

void DrawMenu(MenuState& menu) {
    ClearMenuScreen(menu);
    for (int16_t item = 0; item <= LAST_ITEM; ++item) {
        SkipOnFailure([&] { SetMenuItemColor(menu.engine, menu.selectedItem, item); });
        DrawCentredLine(menu.engine, item, LAST_ITEM + 1, ITEM_TEXTS[static_cast<size_t>(item)]);
    }
}

// The table's rounds to watch, cleared away with the menu's picture.
HighscoreWatching WatchingFrom(const MenuState& menu) {
    return HighscoreWatching{menu.game.TableRounds(), menu.background};
}

void PlayGame(MenuState& menu) {
    Zi3v& engine = menu.engine;
    if (menu.game.WorldTable() != nullptr) {
        menu.game.WorldTable()->NewGameChosen();
    }
    SetPrimaryColor(engine, COLOR_BLACK);
    DrawCentredLine(engine, 0, 1, "Loading - please wait...");
    SkipOnFailure([&] { LoadLevelObjects(menu.game, !menu.game.LevelLoaded()); });
    menu.game.NoteLevelLoaded();
    SkipOnFailure([&] { ResetGame(menu.game); });
    SkipOnFailure([&] { engine.Input().CaptureMouse(); });
    SkipOnFailure([&] { menu.gameScore = RunGame(menu.game); });
    ClearMenuScreen(menu);
    SkipOnFailure([&] { engine.Input().ReleaseMouse(); });
    SkipOnFailure([&] { engine.Audio().Stop(GameSound::Walk); });
    SkipOnFailure([&] { engine.Audio().Stop(GameSound::Shoot); });

    int16_t rank = -1;
    SkipOnFailure([&] {
        rank = UpdateHighscore(engine, menu.highscore, menu.playerName, menu.gameScore, menu.game.Observer());
    });
    ClearMenuScreen(menu);
    SetPrimaryColor(engine, COLOR_BLACK);
    SkipOnFailure([&] {
        ShowHighscore(engine, menu.gameScore, true, rank, menu.game.WorldTable(), WatchingFrom(menu));
    });
}

void ShowCredits(MenuState& menu) {
    constexpr int16_t lines = 6;
    DrawCentredLine(menu.engine, 0, lines, "CREDITS");
    DrawCentredLine(menu.engine, 2, lines, "Programming and design: the TVX team");
    DrawCentredLine(menu.engine, 3, lines, RIGHTS_HOLDER_LINE);
    DrawCentredLine(menu.engine, 5, lines, "ESC to continue");
    SkipOnFailure([&] { WaitForEscape(menu.engine); });
}

void ExitProgram(MenuState& menu) {
    SkipOnFailure([&] { menu.engine.Shutdown(); });
    SkipOnFailure([&] { menu.engine.Platform().Windows().ProcessEvents(); });
    menu.engine.Platform().Windows().EndProgram(0);
}

void RunAction(MenuState& menu) {
    switch (*menu.menuAction) {
        case MenuItem::NewGame: PlayGame(menu); break;
        case MenuItem::Highscore:
            SkipOnFailure([&] { ShowHighscore(menu.engine, 0, false, 0, nullptr, WatchingFrom(menu)); });
            break;
        case MenuItem::Credits: ShowCredits(menu); break;
        case MenuItem::Options:
            ShowOptionsScreen(menu.game, menu.background,
                              OptionsScreenPlace{OptionsFilePath(), std::cerr, menu.lastBoardAddress});
            // The world table switched on, off or to another address acts at once.
            if (menu.game.WorldTable() != nullptr) {
                menu.game.WorldTable()->UseBoard(menu.game.PlayerOptions().BoardAddress());
            }
            break;
        case MenuItem::Exit: ExitProgram(menu); break;
    }
}

}  // namespace

void MainMenu(Game& game, const std::string& PlayerName) {
    MenuState menu(game, PlayerName);
    Zi3v& engine = game.Engine;
    if (game.Observer() != nullptr) {
        game.Observer()->PlayerNamed(PlayerName);
    }
    SkipOnFailure([&] {
        menu.background =
            engine.Screen().LoadBitmap(engine.ProgramPath("\\Data\\Background.bmp"), BitmapUse::Picture);
    });

    for (;;) {
        // A failed read counts as no key down rather than the last keys again.
        KeyboardState keys = {};
        SkipOnFailure([&] { engine.Input().ReadKeyboard(keys); });
        menu.menuAction.reset();
        SkipOnFailure([&] { engine.Platform().Windows().ProcessEvents(); });

        ReadArrows(menu, keys);
        // Return has no latch: held down, it chooses again on every pass.
        if (KeyDown(keys, KEY_RETURN) || KeyDown(keys, KEY_NUMPAD_ENTER)) {
            menu.menuAction = static_cast<MenuItem>(menu.selectedItem);
        }
        if (menu.redrawMenu) {
            DrawMenu(menu);
            if (game.WorldTable() != nullptr) {
                game.WorldTable()->MenuShown();
            }
        }
        menu.redrawMenu = false;
        SetPrimaryColor(engine, COLOR_BLACK);

        if (menu.menuAction.has_value()) {
            ClearMenuScreen(menu);
            RunAction(menu);
            menu.redrawMenu = true;
        } else {
            WaitForInput(engine);
        }
    }
}
