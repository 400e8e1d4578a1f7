#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/HighscoreTable.h"
#include "game/LevelLoading.h"
#include "start/Settings.h"
#include "support/GameTestEnvironment.h"
#include "support/HighscoreFiles.h"
#include "tests/game/ScriptedPlayer.h"

// Every file of the shipped game missing and cut short at many points, on
// the in-memory platform: the level's files end the program with one of the
// two loading messages (or, for the blood decal's optional files, not at
// all), the level data files never stop the game, and damaged settings and
// highscore files leave a valid highscore file after a game.
namespace {

namespace fs = std::filesystem;
using platform::KEY_DOWN;
using platform::KEY_RETURN;
using testplatform::Keys;

const std::string OBJECTS_MESSAGE = "There was an error while loading the 3d-objects.";
const std::string COORDINATES_MESSAGE = "There was an error while loading the 3d-coordinates.";

void WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// What the loss of a file does to the first game's loading. The held
// weapon's light becomes the muzzle flash and the decal pool needs its shape
// and material: those stop the loading with the 3d-coordinates message. The
// decal reads neither a light file nor a texture list, and its bitmap is
// optional.
std::string ExpectedMessage(const std::string& file) {
    static const std::set<std::string> coordinates = {"Objects/Weapon.obj", "Objects/Weapon.lig",
                                                      "Objects/Blood.obj", "Materials/Global.mat"};
    static const std::set<std::string> optional = {"Objects/Blood.lig", "Textures/Blood.lst",
                                                   "Textures/Blood.bmp"};
    if (coordinates.count(file) != 0) {
        return COORDINATES_MESSAGE;
    }
    return optional.count(file) != 0 ? "" : OBJECTS_MESSAGE;
}

// Every object, light, texture-list, material and bitmap file.
std::vector<std::string> LevelFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"Objects", "Textures", "Materials"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(TARVEX_ASSETS_DIR) / folder)) {
            files.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Offsets of the text file's items and of its end: cutting the file at the
// start of item k leaves the items before it whole and loses the rest.
std::vector<size_t> ItemStarts(const std::string& text) {
    std::vector<size_t> starts = {0};
    const size_t end = text.find_last_not_of(" \t\r\n") + 1;
    for (size_t offset = 0; offset < end; ++offset) {
        if (text[offset] == ',' || text[offset] == '\n') {
            const size_t next = text.find_first_not_of(" \t\r\n", offset + 1);
            if (next < end && next != starts.back()) {
                starts.push_back(next);
            }
        }
    }
    return starts;
}

// How many cut points a long file gets. Under AddressSanitizer every load
// of the level costs about ten times as much, so that build cuts each file
// only at its start and before its last item; the fuzzers cover cuts
// anywhere there.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t SPREAD = 2;
#else
constexpr size_t SPREAD = 24;
#endif

// Where to cut a file so that it lacks something its reader needs: at
// every item start of a short file, at a spread of them in a long one, and
// always at the start of the last item. A bitmap is cut inside its "BM"
// signature, the only part the in-memory graphics service reads; the tests
// of the real program cut bitmaps further in.
std::vector<size_t> CutPoints(const std::string& file, const std::string& text) {
    if (fs::path(file).extension() == ".bmp") {
        return {0, 1};
    }
    const std::vector<size_t> starts = ItemStarts(text);
    if (starts.size() <= SPREAD) {
        return starts;
    }
    std::vector<size_t> cuts;
    for (size_t index = 0; index < SPREAD; ++index) {
        cuts.push_back(starts[index * (starts.size() - 1) / (SPREAD - 1)]);
    }
    return cuts;
}

struct Damage {
    std::string file;
    // Bytes kept; none for a missing file.
    std::optional<size_t> keep;

    std::string Describe() const { return file + (keep ? " cut at " + std::to_string(*keep) : " missing"); }
};

std::vector<Damage> DamagesOf(const std::vector<std::string>& files) {
    std::vector<Damage> damages;
    for (const std::string& file : files) {
        damages.push_back({file, std::nullopt});
        const std::string text = ReadWholeFile(fs::path(TARVEX_ASSETS_DIR) / file);
        for (const size_t cut : CutPoints(file, text)) {
            damages.push_back({file, cut});
        }
    }
    return damages;
}

// One copy of the shipped game for the whole suite; each case damages one
// file, plays on a fresh platform and puts the file back.
class DamagedFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (ShippedAssetsExist()) {
            folder = std::make_unique<TemporaryDirectory>();
            fs::copy(TARVEX_ASSETS_DIR, folder->Path(), fs::copy_options::recursive);
        }
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override {
        if (!folder) {
            GTEST_SKIP() << "no shipped assets in " << TARVEX_ASSETS_DIR;
        }
    }

    // Runs `play` on a fresh platform with the file damaged, then restores
    // the file.
    template <typename Play>
    void WithDamage(const Damage& damage, Play&& play) {
        const fs::path path = folder->Path() / damage.file;
        const std::string original = ReadWholeFile(path);
        if (damage.keep) {
            WriteFile(path, original.substr(0, *damage.keep));
        } else {
            fs::remove(path);
        }
        Fresh fresh(folder->Path());
        play(fresh);
        WriteFile(path, original);
    }

    // The platform brought up the way "ENTER" leaves it.
    struct Fresh {
        explicit Fresh(const fs::path& directory)
            : platform(directory.string()), engine(platform), game(engine) {
            const bool up = engine.ProbeScreen() && engine.OpenScreen(TestScreenSetup()) &&
                            engine.CreateRenderer() && engine.OpenInput() && engine.OpenSound();
            EXPECT_TRUE(up);
            platform.world.cursorVisible = false;
        }

        testplatform::TestPlatform platform;
        Zi3v engine;
        Game game;
    };

    // "Start a new game", the round ended by the clock, the highscore
    // screen, "Exit game". Returns the exit status.
    static int PlayOneRound(Fresh& fresh) {
        fresh.platform.world.clockStep = 50.0f;
        ScriptedPlayer player(fresh.game, fresh.platform.world);
        player.MenuPresses = {Keys({KEY_RETURN}), Keys({KEY_DOWN}), Keys({KEY_DOWN}),
                              Keys({KEY_DOWN}),   Keys({KEY_DOWN}), Keys({KEY_RETURN})};
        return player.Run("Ann");
    }

    static std::unique_ptr<TemporaryDirectory> folder;
};

std::unique_ptr<TemporaryDirectory> DamagedFilesTest::folder;

TEST_F(DamagedFilesTest, EveryLevelFileMissingOrCutShortEndsTheLoadingWithItsMessage) {
    const std::vector<std::string> files = LevelFiles();
    ASSERT_TRUE(std::count(files.begin(), files.end(), "Objects/Landscape.obj") == 1 &&
                std::count(files.begin(), files.end(), "Textures/Floor.bmp") == 1)
        << "the shipped files were not found";
    const std::vector<Damage> damages = DamagesOf(files);
    ::testing::Test::RecordProperty("damaged_files", static_cast<int>(files.size()));
    ::testing::Test::RecordProperty("cases", static_cast<int>(damages.size()));
    for (const Damage& damage : damages) {
        WithDamage(damage, [&](Fresh& fresh) {
            int status = -1;
            try {
                LoadLevelObjects(fresh.game, true);
            } catch (const ProgramEnded& ended) {
                status = ended.status;
            }
            const auto& boxes = fresh.platform.world.messageBoxes;
            const std::string expected = ExpectedMessage(damage.file);
            if (expected.empty()) {
                EXPECT_EQ(status, -1) << damage.Describe() << ": the level did not load";
                EXPECT_TRUE(boxes.empty()) << damage.Describe() << ": " << boxes.front().text;
                return;
            }
            ASSERT_EQ(boxes.size(), 1u) << damage.Describe();
            EXPECT_EQ(boxes[0].text, expected) << damage.Describe();
            EXPECT_EQ(boxes[0].icon, platform::MessageIcon::Error) << damage.Describe();
            EXPECT_EQ(boxes[0].title, "Tarvex") << damage.Describe();
            if (!damage.keep) {
                // The cause beside the box's text names the missing file.
                EXPECT_NE(boxes[0].cause.find(damage.file), std::string::npos)
                    << damage.Describe() << ": the cause reads \"" << boxes[0].cause << "\"";
            }
            EXPECT_EQ(status, 1) << damage.Describe();
            // Shut down before the end: the cursor is back and the display
            // mode restored.
            EXPECT_TRUE(fresh.platform.world.cursorVisible) << damage.Describe();
            EXPECT_EQ(fresh.platform.world.CountCalls("Screen.LeaveFullScreen"), 1) << damage.Describe();
        });
    }
}

TEST_F(DamagedFilesTest, DamagedLevelDataNeverStopsTheGame) {
    const std::vector<Damage> damages =
        DamagesOf({"Data/Startup.dat", "Data/Size.dat", "Data/Collission.dat"});
    ::testing::Test::RecordProperty("cases", static_cast<int>(damages.size()));
    for (const Damage& damage : damages) {
        WithDamage(damage, [&](Fresh& fresh) {
            EXPECT_EQ(PlayOneRound(fresh), 0) << damage.Describe();
            const auto& world = fresh.platform.world;
            EXPECT_TRUE(world.messageBoxes.empty()) << damage.Describe();
            // The round ran: its frames were shown and its score shown.
            EXPECT_GE(fresh.game.round.Elapsed, 90.0f) << damage.Describe();
        });
    }
}

TEST_F(DamagedFilesTest, RandomSettingsAndHighscoresLeaveAValidHighscoreFile) {
    std::mt19937 random(2026);
    const auto randomBytes = [&](size_t count) {
        std::string bytes(count, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        return bytes;
    };
    const fs::path settings = folder->Path() / "Data" / "Setting.dat";
    const fs::path highscores = folder->Path() / "Data" / "Highscore.dat";
    for (const size_t size : {1u, 15u, 17u, 40u, 159u, 160u, 161u, 600u}) {
        const std::string what = std::to_string(size) + " random bytes";
        WriteFile(settings, randomBytes(size));
        WriteFile(highscores, randomBytes(size));
        Fresh fresh(folder->Path());
        // The start screen restores what it can and "ENTER" saves anew.
        const StartSettings restored = ReadSettings(fresh.engine);
        EXPECT_NO_THROW(WriteSettings(fresh.engine, StartSettings{restored.ResolutionIndex, "Ann"})) << what;

        EXPECT_EQ(PlayOneRound(fresh), 0) << what;
        EXPECT_EQ(HighscoreFileProblem(highscores), "") << what;
        EXPECT_EQ(ReadSettings(fresh.engine).PlayerName, "Ann") << what;
    }
    fs::remove(settings);
    fs::remove(highscores);
}

TEST_F(DamagedFilesTest, WithoutTheBackgroundTheMenuIsWrittenOverTheOldScreen) {
    // With the background every screen change clears and flips; without it
    // only the round's own frames are flipped.
    int flipsWithBackground = 0;
    {
        Fresh fresh(folder->Path());
        EXPECT_EQ(PlayOneRound(fresh), 0);
        flipsWithBackground = fresh.platform.world.flips;
    }
    WithDamage({"Data/Background.bmp", std::nullopt}, [&](Fresh& fresh) {
        EXPECT_EQ(PlayOneRound(fresh), 0);
        const auto& world = fresh.platform.world;
        EXPECT_TRUE(world.messageBoxes.empty());
        EXPECT_LE(world.flips, 3);
        EXPECT_GT(flipsWithBackground, world.flips + 3);
        // The menu and the highscore were drawn all the same.
        EXPECT_EQ(HighscoreFileProblem(folder->Path() / "Data" / "Highscore.dat"), "");
    });
    fs::remove(folder->Path() / "Data" / "Highscore.dat");
}

}  // namespace
