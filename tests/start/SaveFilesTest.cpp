// The two save files in a Data folder that players share through a group,
// and what a copy of the game killed while saving leaves beside them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/HighscoreTable.h"
#include "start/Settings.h"
#include "support/ChildProcess.h"
#include "support/GameTestEnvironment.h"

namespace {

namespace fs = std::filesystem;

// Numeric ids that no account on the machine needs to have.
constexpr gid_t PLAYERS = 47100;
struct Player {
    const char* name;
    uid_t uid;
    gid_t gid;  // a group of the player's own, as most systems give each user
};
constexpr Player ANN = {"Ann", 47101, 47101};
constexpr Player BOB = {"Bob", 47102, 47102};

struct SharedFileCase {
    const char* file;
    // Saves the player's turn as that player; true when the save went through.
    std::function<bool(Zi3v& engine, const Player& player, int turn)> save;
    // What the file holds after the turns so far, each by its player.
    std::function<void(Zi3v& engine, const std::vector<const Player*>& turns)> expectContent;
};

const SharedFileCase SHARED_FILES[] = {
    {"Highscore.dat",
     [](Zi3v& engine, const Player& player, int turn) {
         HighscoreTable working;
         // Each turn beats every score before it.
         return UpdateHighscore(engine, working, player.name, static_cast<int16_t>(100 * (turn + 1))) == 0;
     },
     [](Zi3v& engine, const std::vector<const Player*>& turns) {
         const HighscoreTable table = ReadHighscoreTable(engine);
         for (size_t turn = 0; turn < turns.size(); ++turn) {
             const size_t entry = turns.size() - 1 - turn;
             EXPECT_EQ(table.HighscoreNames[entry], turns[turn]->name) << "entry " << entry;
             EXPECT_EQ(table.HighscoreScores[entry], 100 * static_cast<int>(turn + 1)) << "entry " << entry;
         }
     }},
    {"Setting.dat",
     [](Zi3v& engine, const Player& player, int turn) {
         // Longer and shorter names in turn: a shorter file must not keep
         // the tail of a longer one.
         WriteSettings(engine, StartSettings{static_cast<int16_t>(turn),
                                             std::string(player.name) + (turn % 2 == 0 ? " the Elder" : "")});
         return true;
     },
     [](Zi3v& engine, const std::vector<const Player*>& turns) {
         const int turn = static_cast<int>(turns.size()) - 1;
         const StartSettings settings = ReadSettings(engine);
         EXPECT_EQ(settings.ResolutionIndex, turn);
         EXPECT_EQ(settings.PlayerName,
                   std::string(turns.back()->name) + (turn % 2 == 0 ? " the Elder" : ""));
     }},
};

void PrintTo(const SharedFileCase& c, std::ostream* out) { *out << c.file; }

class SharedDataFolderTest : public ::testing::TestWithParam<SharedFileCase> {
protected:
    fs::path Data() const { return env.directory.Path() / "Data"; }
    fs::path File() const { return Data() / GetParam().file; }

    GameTestEnvironment env;
};

// Ann saves first and shares the file with the players' group, as players
// who share a Data folder do; then Bob and Ann take turns. Every save must
// go through, and the file must stay Ann's, in the players' group, with the
// permissions she gave it: a file that passed to Bob, in Bob's own group,
// would refuse Ann's next save.
TEST_P(SharedDataFolderTest, TwoPlayersInTurnKeepSaving) {
    if (geteuid() != 0) {
        FAIL() << "NOT TESTED: two players sharing a Data folder need two user ids, and only root can "
                  "switch to them; this process runs as uid "
               << geteuid() << ". Run the unit tests as root, as CI does.";
    }
    const SharedFileCase& c = GetParam();
    fs::create_directories(Data());
    fs::permissions(env.directory.Path(), fs::perms(0755));
    // Group-writable, without the set-group-id bit.
    ASSERT_EQ(chown(Data().c_str(), 0, PLAYERS), 0);
    fs::permissions(Data(), fs::perms(0775));

    ASSERT_TRUE(RunAsUser(ANN.uid, ANN.gid, PLAYERS, [&] {
        return c.save(env.engine, ANN, 0) && chown(File().c_str(), static_cast<uid_t>(-1), PLAYERS) == 0;
    })) << "Ann's first save";
    std::vector<const Player*> turns = {&ANN};
    for (const Player* player : {&BOB, &ANN, &BOB, &ANN}) {
        const int turn = static_cast<int>(turns.size());
        SCOPED_TRACE(std::string(c.file) + ", turn " + std::to_string(turn) + " by " + player->name);
        struct stat before {};
        ASSERT_EQ(stat(File().c_str(), &before), 0);
        ASSERT_TRUE(RunAsUser(player->uid, player->gid, PLAYERS, [&] {
            return c.save(env.engine, *player, turn);
        })) << "the save was refused";
        turns.push_back(player);
        struct stat file {};
        ASSERT_EQ(stat(File().c_str(), &file), 0);
        EXPECT_EQ(file.st_uid, ANN.uid);
        EXPECT_EQ(file.st_gid, PLAYERS);
        EXPECT_EQ(file.st_mode & 07777, 0664u);
        // Ann's saves still replace the file whole; Bob's, which could not
        // leave it Ann's, write it where it stands.
        if (player == &ANN) {
            EXPECT_NE(file.st_ino, before.st_ino) << "Ann's save did not replace the file";
        } else {
            EXPECT_EQ(file.st_ino, before.st_ino) << "Bob's save replaced the file";
        }
        c.expectContent(env.engine, turns);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, SharedDataFolderTest, ::testing::ValuesIn(SHARED_FILES),
                         [](const ::testing::TestParamInfo<SharedFileCase>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// A save killed between making its temporary file and renaming it leaves
// "<file>.new<pid>-<n>" behind. A copy holding the file's lock is the only
// one saving it, so whatever such file it finds is a dead writer's, even
// one that names a live process: the next save removes them. Other files
// stay, and so do the leftovers of the other save file.
TEST(SaveLeftoversTest, ASaveRemovesTheDeadSavesOfItsOwnFile) {
    GameTestEnvironment env;
    const fs::path data = env.directory.Path() / "Data";
    const std::string livePid = std::to_string(getpid());
    const std::vector<std::string> highscoreLeftovers = {"Highscore.dat.new4194303-12",
                                                         "Highscore.dat.new" + livePid + "-0"};
    const std::vector<std::string> settingsLeftovers = {"Setting.dat.new77-999999"};
    const std::vector<std::string> others = {"Highscore.dat.newer", "Highscore.dat.new12",
                                             "Highscore.dat.new-1", "Other.dat.new1-2",
                                             "xHighscore.dat.new1-2"};
    for (const auto* names : {&highscoreLeftovers, &settingsLeftovers, &others}) {
        for (const std::string& name : *names) {
            env.directory.Write("Data/" + name, "half a save");
        }
    }
    const auto present = [&](const std::vector<std::string>& names) {
        std::vector<std::string> found;
        for (const std::string& name : names) {
            if (fs::exists(data / name)) {
                found.push_back(name);
            }
        }
        return found;
    };

    HighscoreTable working;
    EXPECT_EQ(UpdateHighscore(env.engine, working, "Ann", 10), 0);
    EXPECT_EQ(present(highscoreLeftovers), std::vector<std::string>{});
    EXPECT_EQ(present(settingsLeftovers), settingsLeftovers);
    EXPECT_EQ(present(others), others);

    WriteSettings(env.engine, StartSettings{0, "Ann"});
    EXPECT_EQ(present(settingsLeftovers), std::vector<std::string>{});
    EXPECT_EQ(present(others), others);
}

}  // namespace
