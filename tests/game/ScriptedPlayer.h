#pragma once
// Plays the user of the whole program from the menu, or from the start
// window's "ENTER", on the in-memory platform: presses Escape whenever a
// screen asks for it, makes its menu presses one after the other (each let
// go before the next), and acts once per frame while a game runs. The last
// menu press must end the program; the menu never returns otherwise. A
// menu that stops drawing "Exit game" or ignores the presses would keep it
// waiting for ever: after PassBudget passes without a press it fails,
// saying what it last saw.
//
// A test that needs the keys of each pass exactly (a key held into the
// next screen, two keys at once) queues them in the world's keyboardReads
// instead: the player then presses nothing of its own until those and its
// MenuPresses are used up, and only keeps the budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/test/TestPlatform.h"
#include "game/Menu.h"

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(Game& game, testplatform::TestWorld& world) : game(game), world(world) {}

    // Menu presses in order.
    std::deque<platform::KeyboardState> MenuPresses;
    // Called once per frame of a game, before the frame's updates.
    std::function<void(testplatform::TestWorld&)> DuringGame;
    // Called at the menu before each press is made.
    std::function<void()> BeforeMenuPress;
    // The player keeps only the last text of the logs, which would grow
    // through a long run; a test that counts what was drawn or called sees
    // each stretch of new texts and calls here before it is dropped, and
    // what is left when the run ends.
    std::function<void(const std::vector<testplatform::TextCall>& texts,
                       const std::vector<std::string>& calls)>
        BeforeDroppingLogs;
    // A short run may keep every log in the world for the test to read
    // afterwards instead.
    bool KeepLogs = false;
    // Passes of the event loop allowed between two presses: a round of 90
    // seconds at ten frames a second takes about a thousand.
    int PassBudget = 20000;

    // Runs the menu until the program ends; returns the exit status, or
    // PRESSES_RAN_OUT when the presses ran out before the program ended.
    int Run(const std::string& playerName) {
        return RunFrom([&] { MainMenu(game, playerName); });
    }

    // The same from another start, such as the start window's "ENTER";
    // CAME_BACK when that returned without ending the program.
    int RunFrom(const std::function<void()>& start) {
        queuedReads = !world.keyboardReads.empty();
        world.onProcessEvents = [this] { ChooseKeys(); };
        int status = CAME_BACK;
        try {
            start();
        } catch (const ProgramEnded& ended) {
            status = ended.status;
        } catch (const PressesRanOut&) {
            status = PRESSES_RAN_OUT;
        } catch (const BudgetSpent&) {
            status = BUDGET_SPENT;
        }
        world.onProcessEvents = nullptr;
        ReportLogs();
        return status;
    }

    static constexpr int PRESSES_RAN_OUT = -1;
    static constexpr int BUDGET_SPENT = -2;
    static constexpr int CAME_BACK = -3;

private:
    // Not std::exceptions, so that no skipped statement swallows them.
    struct PressesRanOut {};
    struct BudgetSpent {};

    void ChooseKeys() {
        if (world.CountCalls("Screen.LeaveFullScreen") > 0) {
            return;  // shut down on the way out
        }
        const testplatform::TextCall shown =
            world.texts.empty() ? testplatform::TextCall{} : world.texts.back();
        if (!KeepLogs) {
            ReportLogs();
            // Only the last text matters; the logs would grow through a long run.
            world.texts.clear();
            world.texts.push_back(shown);
            keptTexts = 1;
            world.draws.clear();
            world.calls.clear();
            world.lines.clear();
        }

        if (++passesSincePress > PassBudget) {
            ADD_FAILURE() << "the scripted player made no menu press in " << PassBudget
                          << " passes; it last saw '" << shown.text << "' on "
                          << (shown.surface.empty() ? "no surface" : shown.surface) << " with "
                          << MenuPresses.size() << " presses left";
            throw BudgetSpent{};
        }
        if (!world.keyboardReads.empty() || (queuedReads && MenuPresses.empty())) {
            return;  // the test's own reads decide the keys
        }
        if (shown.text == "ESC to continue") {
            world.heldKeys = testplatform::Keys({platform::KEY_ESCAPE});
        } else if (shown.text == "Exit game") {
            PressNextKey();
        } else if (shown.surface == "BackBuffer" && world.heldKeys[platform::KEY_ESCAPE] == 0) {
            // The game's overlay: a frame is about to be updated.
            world.heldKeys = {};
            if (DuringGame) {
                DuringGame(world);
            }
        } else {
            world.heldKeys = {};
        }
    }

    // The texts and calls since the last report; the text kept from before
    // is not new.
    void ReportLogs() {
        if (BeforeDroppingLogs) {
            const auto kept = static_cast<std::ptrdiff_t>(std::min(keptTexts, world.texts.size()));
            const std::vector<testplatform::TextCall> texts(world.texts.begin() + kept, world.texts.end());
            BeforeDroppingLogs(texts, world.calls);
        }
    }

    void PressNextKey() {
        if (world.heldKeys != platform::KeyboardState{}) {
            world.heldKeys = {};
            return;
        }
        if (MenuPresses.empty()) {
            throw PressesRanOut{};
        }
        if (BeforeMenuPress) {
            BeforeMenuPress();
        }
        world.heldKeys = MenuPresses.front();
        MenuPresses.pop_front();
        passesSincePress = 0;
    }

    Game& game;
    testplatform::TestWorld& world;
    int passesSincePress = 0;
    size_t keptTexts = 0;
    bool queuedReads = false;
};
