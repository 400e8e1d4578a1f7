/*
 * Drives the start screen from loading to the running menu against a test platform and a fake
 * view, with no real window. LoadStartScreen fills the view from the display modes, the renderers
 * and the saved settings; a test then changes the view as a user would and calls EnterGame. What
 * happened is read back from the platform's world, which records calls, message boxes, texts and
 * transforms, and from the settings file in a temporary directory. EnterGame returns on a refused
 * name, but otherwise runs the menu, so those tests need a scripted player to leave it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <vector>

#include "start/StartScreen.h"
#include "support/FakeStartView.h"
#include "support/GameTestEnvironment.h"
#include "tests/game/ScriptedPlayer.h"

namespace {

namespace fs = std::filesystem;
using platform::MessageIcon;
using testplatform::Keys;

const std::string WRITE_PROTECTED =
    "The settings couldn't be saved because the files are write-protected. Disable the write-protection in "
    "the Data-folder.";

// The members build on each other in the order of their declaration: the platform takes the
// directory's path, the engine the platform, the game the engine, and the view the platform's
// world. Destruction runs backwards, so the directory goes last.
class StartScreenTest : public ::testing::Test {
protected:
    StartScreenTest()
        : platform(directory.Path().string()), engine(platform), game(engine), view(platform.world) {
        // These files hold just the leading letters of their formats. They are written in the
        // constructor's body, so after the engine and the game have been built.
        directory.Write("Sounds/Shoot.wav", "RIFF");
        directory.Write("Sounds/Walk.wav", "RIFF");
        directory.Write("Data/Background.bmp", "BM");
    }

    testplatform::TestWorld& World() { return platform.world; }

    std::string SettingsText() const { return ReadWholeFile(directory.Path() / "Data" / "Setting.dat"); }

    // Clicks "ENTER"; in the menu the user goes straight down to
    // "Exit game". Returns the exit status; the scripted player fails the
    // test when the menu does not end the program within its budget.
    int EnterAndExit() {
        ScriptedPlayer player(game, World());
        player.KeepLogs = true;
        // Four presses of down and then Return have to land on "Exit game", so a menu entry added
        // or removed above it needs this list changed too.
        player.MenuPresses = {Keys({platform::KEY_DOWN}), Keys({platform::KEY_DOWN}),
                              Keys({platform::KEY_DOWN}), Keys({platform::KEY_DOWN}),
                              Keys({platform::KEY_RETURN})};
        return player.RunFrom([&] { EnterGame(game, view); });
    }

    // Judges by the texts the world has recorded: the menu counts as shown once its "Start a new
    // game" entry is among them.
    bool MenuShown() const {
        return std::any_of(platform.world.texts.begin(), platform.world.texts.end(),
                           [](const auto& text) { return text.text == "Start a new game"; });
    }

    TemporaryDirectory directory;
    testplatform::TestPlatform platform;
    Zi3v engine;
    Game game;
    FakeStartView view;
};

TEST_F(StartScreenTest, WithoutSettingsTheLastResolutionIsChosenAndTheNameIsEmpty) {
    LoadStartScreen(engine, view);
    EXPECT_EQ(view.entries, (std::vector<std::string>{"640 x 480", "800 x 600"}));
    // Two modes are listed, so the last one has index 1.
    EXPECT_EQ(view.selected, 1);
    EXPECT_EQ(view.name, "");
    EXPECT_TRUE(World().messageBoxes.empty());
}

TEST_F(StartScreenTest, SavedIndexIsUsedOnlyWhenItIsInTheList) {
    // Three modes make 0 to 2 the valid indices. The cases -1 and 3 lie just outside at either end
    // and both fall back to the last entry, 2, while the name from the same file is still used.
    World().modes = {{640, 480, 16, 0}, {800, 600, 16, 0}, {1024, 768, 16, 0}};
    const std::vector<std::pair<std::string, int>> cases = {
        {"0\r\n\"Bob\"\r\n", 0},
        {"1\r\n\"Bob\"\r\n", 1},
        {"-1\r\n\"Bob\"\r\n", 2},
        {"3\r\n\"Bob\"\r\n", 2},
    };
    for (const auto& [contents, selected] : cases) {
        directory.Write("Data/Setting.dat", contents);
        LoadStartScreen(engine, view);
        EXPECT_EQ(view.selected, selected) << contents;
        EXPECT_EQ(view.name, "Bob") << contents;
        // The same view is loaded four times, so a load that appended to the list instead of
        // replacing it would show here as 6 entries in the second case.
        EXPECT_EQ(view.entries.size(), 3u);
    }
}

TEST_F(StartScreenTest, DeviceInfoNamesTheRendererTheGameWillUse) {
    using platform::RendererKind;
    const std::vector<std::pair<std::vector<RendererKind>, std::string>> cases = {
        {{RendererKind::Software}, "Render-Device: Software"},
        {{RendererKind::Software, RendererKind::Hardware}, "Render-Device: Hardware"},
    };
    for (const auto& [renderers, shown] : cases) {
        World().renderers = renderers;
        // Emptied first, so that a text left from the case before cannot pass for a new one.
        view.deviceInfo.clear();
        LoadStartScreen(engine, view);
        EXPECT_EQ(view.deviceInfo, shown) << renderers.size() << " renderers";
    }
}

TEST_F(StartScreenTest, NoGraphicsPlatformEndsTheProgramBeforeTheWindowShows) {
    // A failure is keyed by the name of the platform call, and the number is the result that call
    // is made to fail with.
    World().failures["Platform.OpenScreen"] = -1;
    // The end of the program arrives as a ProgramEnded exception, which lets the test look at the
    // world afterwards. Coming back normally reaches FAIL, which leaves the test at once.
    try {
        LoadStartScreen(engine, view);
        FAIL() << "the start-up went on";
    } catch (const ProgramEnded& ended) {
        EXPECT_NE(ended.status, 0);
    }
    ASSERT_EQ(World().messageBoxes.size(), 1u);
    EXPECT_EQ(
        World().messageBoxes[0].text,
        "There was an error while opening the display. An X display with OpenGL 3.3 or higher is needed.");
    EXPECT_EQ(World().messageBoxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(World().messageBoxes[0].title, "Tarvex");
    // The list was not filled, so the start-up stopped before it got to the display modes.
    EXPECT_TRUE(view.entries.empty());
}

TEST_F(StartScreenTest, EnterSavesTheTrimmedNameAndRunsTheMenuInFullScreen) {
    // Every reading of the clock a second later than the one before, so
    // the seed shows which reading it came from.
    World().clockNow = 4321.5f;
    World().clockStep = 1.0f;
    LoadStartScreen(engine, view);
    // Differs from the default choice, 1, so the saved "0" and the 640 x 480 screen below can only
    // come from the selection made here.
    view.selected = 0;
    view.name = "  Ann  ";
    EXPECT_EQ(EnterAndExit(), 0);

    EXPECT_EQ(SettingsText(), "0\r\n\"Ann\"\r\n");
    EXPECT_TRUE(World().messageBoxes.empty());
    EXPECT_EQ(engine.Screen().Size().width, 640);
    EXPECT_EQ(engine.Screen().Size().height, 480);
    EXPECT_EQ(engine.Screen().Font().name, "Courier New");
    EXPECT_EQ(engine.Screen().Font().pointSize, 24.0f);
    EXPECT_TRUE(engine.Screen().Font().bold);
    EXPECT_TRUE(MenuShown());

    // The named steps in their order: the start window goes, the render
    // window comes, the screen goes full screen and the renderer is made, the cursor
    // hides, and only then does the menu read the keyboard.
    const auto& calls = World().calls;
    // Gives the position of the first recorded call that starts with the prefix, or calls.size()
    // when there is none. That is why the loop first checks that a position is below the size: a
    // missing last step would otherwise still count as coming after the one before it.
    const auto first = [&](const std::string& prefix) {
        return std::find_if(calls.begin(), calls.end(),
                            [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }) -
               calls.begin();
    };
    const std::vector<std::string> steps = {
        "StartView.Hide",        "Windows.ShowRenderWindow",  "Screen.EnterFullScreen",
        "Screen.CreateRenderer", "Windows.ShowCursor(false)", "Keyboard.Read"};
    for (size_t step = 0; step < steps.size(); ++step) {
        EXPECT_LT(first(steps[step]), static_cast<std::ptrdiff_t>(calls.size()))
            << steps[step] << " never came";
        if (step > 0) {
            EXPECT_LT(first(steps[step - 1]), first(steps[step]))
                << steps[step - 1] << " came after " << steps[step];
        }
    }
    // The exit shows the cursor again.
    EXPECT_TRUE(World().cursorVisible);

    // Seeded with the clock reading taken at ENTER, the first one; a seed
    // from the reading after it would draw another number.
    testplatform::TestPlatform reference;
    reference.Random().Seed(4321.5f);
    testplatform::TestPlatform later;
    later.Random().Seed(4322.5f);
    // Drawn once and kept, because each Next moves the generator on and both comparisons need the
    // same number.
    const float drawn = platform.Random().Next();
    EXPECT_EQ(drawn, reference.Random().Next());
    EXPECT_NE(drawn, later.Random().Next());
}

// The near and far planes handed to the projection at ENTER, read back from
// the matrix the renderer was given: its third column holds far / (far - near)
// and -near times that.
TEST_F(StartScreenTest, EnterSetsTheProjectionFromOneHundredthToAThousand) {
    LoadStartScreen(engine, view);
    view.selected = 0;
    view.name = "Ann";
    EXPECT_EQ(EnterAndExit(), 0);

    EXPECT_EQ(World().CountCalls("Renderer.SetTransform(Projection)"), 1);
    ASSERT_EQ(World().transforms.count(platform::TransformKind::Projection), 1u);
    const Matrix& projection = World().transforms[platform::TransformKind::Projection];
    // With near 0.01 and far 1000, q is 1000 / 999.99, about 1.00001, and m[3][2] is -0.01 times
    // q. Dividing by q gives near back, and solving q = far / (far - near) for far gives q * near
    // / (q - 1).
    const double q = projection.m[2][2];
    const double nearPlane = -projection.m[3][2] / q;
    // Here q - 1 is only about 0.00001, while floats just above 1 lie about 0.00000012 apart.
    // Rounding q can therefore shift the result by several units, hence the wide tolerance.
    const double farPlane = q * nearPlane / (q - 1.0);
    EXPECT_NEAR(nearPlane, 0.01, 1e-6);
    // Single precision leaves far / (far - near) only a few digits for the
    // far plane.
    EXPECT_NEAR(farPlane, 1000.0, 20.0);
    EXPECT_EQ(projection.m[2][3], 1.0f);
}

TEST_F(StartScreenTest, BlankNameIsRefusedAndNothingIsWritten) {
    LoadStartScreen(engine, view);
    view.name = "    ";
    // Called directly and not through the scripted player: a refused name makes EnterGame return
    // before any menu runs, with the start window still up.
    EnterGame(game, view);

    ASSERT_EQ(World().messageBoxes.size(), 1u);
    EXPECT_EQ(World().messageBoxes[0].text, "Please enter a valid name.");
    EXPECT_EQ(World().messageBoxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(World().messageBoxes[0].title, "Tarvex");
    EXPECT_FALSE(fs::exists(directory.Path() / "Data" / "Setting.dat"));
    EXPECT_EQ(World().CountCalls("StartView.Hide"), 0);
    EXPECT_EQ(World().CountCalls("Screen.EnterFullScreen"), 0);
}

TEST_F(StartScreenTest, UnwritableSettingsAreReportedAndTheGameGoesOn) {
    LoadStartScreen(engine, view);
    // The Data folder refuses the file: something else holds its name.
    fs::create_directories(directory.Path() / "Data" / "Setting.dat");
    // The directory in the file's place was made after the load, so only the saving meets it. The
    // one message is for information, and the exit status of 0 shows that the game went on to a
    // normal end.
    view.name = "Ann";
    EXPECT_EQ(EnterAndExit(), 0);

    ASSERT_EQ(World().messageBoxes.size(), 1u);
    EXPECT_EQ(World().messageBoxes[0].text, WRITE_PROTECTED);
    EXPECT_EQ(World().messageBoxes[0].icon, MessageIcon::Information);
    EXPECT_TRUE(MenuShown());
}

TEST_F(StartScreenTest, EachBringUpFailureHasItsMessageAndEndsTheProgram) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Screen.EnterFullScreen", "There was an error while switching the display to full screen."},
        {"Screen.CreateRenderer",
         "There was an error while creating the OpenGL renderer. OpenGL 3.3 or higher is needed."},
        {"Input.OpenMouse", "There was an error while opening the keyboard and the mouse."},
        {"Platform.OpenSound", "There was an error while opening the sound device or loading the sounds."},
    };
    for (const auto& [failingCall, message] : cases) {
        // Each case gets its own platform, engine, game and view, so the message boxes and calls
        // counted below belong to it alone. The directory with its files is shared by them all.
        testplatform::TestPlatform failing(directory.Path().string());
        Zi3v failingEngine(failing);
        Game failingGame(failingEngine);
        FakeStartView failingView(failing.world);
        LoadStartScreen(failingEngine, failingView);
        failingView.name = "Ann";
        // Set after the load, so the failure can strike only during EnterGame.
        failing.world.failures[failingCall] = -1;
        try {
            EnterGame(failingGame, failingView);
            ADD_FAILURE() << failingCall << ": ENTER came back";
        } catch (const ProgramEnded& ended) {
            EXPECT_NE(ended.status, 0) << failingCall;
        }
        ASSERT_EQ(failing.world.messageBoxes.size(), 1u) << failingCall;
        EXPECT_EQ(failing.world.messageBoxes[0].text, message);
        EXPECT_EQ(failing.world.messageBoxes[0].icon, MessageIcon::Error);
        EXPECT_EQ(failing.world.messageBoxes[0].title, "Tarvex");
        // Full screen is left exactly once in every case, even when entering it was the step that
        // failed. No text was drawn either, so the menu never appeared.
        EXPECT_EQ(failing.world.CountCalls("Screen.LeaveFullScreen"), 1) << failingCall;
        EXPECT_TRUE(failing.world.texts.empty()) << failingCall;
    }
}

}  // namespace
