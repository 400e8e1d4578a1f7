// The highscore screen's watching worked by a gamepad alone, on the real
// platform: outside a round the d-pad is Up and Down, A is Return and B is
// Escape, as in the menu, so the d-pad marks the entries with a replay, A
// watches the marked one and B leaves.
#include <SDL.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "VirtualPad.h"
#include "game/HighscoreScreen.h"

namespace {

using displaytest::VirtualPad;

// Entries 0 and 2 have a round to watch; Watch notes which was asked for.
class NotedReplays : public TableReplays {
public:
    std::array<bool, HIGHSCORE_ENTRIES> OnRecord(const HighscoreTable&) const override {
        return {true, false, true, false, false};
    }
    std::string Watch(const HighscoreTable&, int16_t entry) override {
        watched.push_back(entry);
        return "";
    }
    std::vector<int16_t> watched;
};

// The screen asks for the world table's line once a poll: the pad's next
// step is taken there, one a poll, so each press and release is read in a
// pass of its own however slowly the screen polls.
class PadSteps : public WorldTableLink {
public:
    explicit PadSteps(std::vector<std::function<void()>> steps) : steps(std::move(steps)) {}
    void UseBoard(const std::string&) override {}
    void MenuShown() override {}
    void NewGameChosen() override {}
    std::string StandingLine() const override {
        if (next < steps.size()) {
            steps[next++]();
        }
        return "";
    }
    bool AllTaken() const { return next == steps.size(); }

private:
    std::vector<std::function<void()>> steps;
    mutable size_t next = 0;
};

class HighscorePadTest : public displaytest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_TRUE(engine->OpenInput());
        std::string table;
        for (const char* name : {"Ada", "Bo", "Cy", "Di", "Ed"}) {
            std::string nameRecord(16, '\0');
            nameRecord[0] = static_cast<char>(std::string(name).size());
            nameRecord.replace(2, std::string(name).size(), name);
            std::string scoreRecord(16, '\0');
            scoreRecord[0] = 50;
            table += nameRecord + scoreRecord;
        }
        folder.Write("Data/Highscore.dat", table);
    }
};

TEST_F(HighscorePadTest, TheDpadMarksAWatchesAndBLeaves) {
    VirtualPad pad;
    const auto press = [&](SDL_GameControllerButton button) { return [&pad, button] { pad.Press(button); }; };
    const auto release = [&](SDL_GameControllerButton button) {
        return [&pad, button] { pad.Release(button); };
    };
    // Down twice passes over Bo, who has no replay, to Cy; Up and Down
    // again come back to Cy.
    PadSteps steps({press(SDL_CONTROLLER_BUTTON_DPAD_DOWN), release(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN), release(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                    press(SDL_CONTROLLER_BUTTON_DPAD_UP), release(SDL_CONTROLLER_BUTTON_DPAD_UP),
                    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN), release(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                    press(SDL_CONTROLLER_BUTTON_A), release(SDL_CONTROLLER_BUTTON_A),
                    press(SDL_CONTROLLER_BUTTON_B)});
    NotedReplays replays;
    ShowHighscore(*engine, 0, false, 0, &steps, HighscoreWatching{&replays, nullptr});
    EXPECT_TRUE(steps.AllTaken()) << "the screen ended before B";
    EXPECT_EQ(replays.watched, std::vector<int16_t>{2});
}

}  // namespace
