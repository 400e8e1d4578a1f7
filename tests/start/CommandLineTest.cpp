/*
 * Feeds argument lists to ParseCommandLine and checks all that comes back: whether the program
 * carries on, its exit status and action, and the text on each stream. Accepted options that start
 * something print nothing, --help and --version print to the output and stop with status 0, and
 * mistakes print one line and the usage to the error stream and stop with status 2. The help text
 * is also held against the program itself: its lines on the arrow keys against the way MovePlayer
 * walks, and its settings against SettingRules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "game/PlayerMovement.h"
#include "game/Surroundings.h"
#include "start/CommandLine.h"
#include "support/GameTestEnvironment.h"

namespace {

struct ParseResult {
    CommandLineOutcome outcome;
    std::string out;
    std::string err;
};

// The arguments come without the program's name, so an empty list is a plain start. The two
// streams are caught apart, because the usage belongs on one when asked for and on the other after
// a mistake.
ParseResult Parse(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    ParseResult run;
    run.outcome = ParseCommandLine(arguments, "1.0.0", out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(CommandLine, NoArgumentsStartTheGameSilently) {
    const ParseResult run = Parse({});
    EXPECT_TRUE(run.outcome.carryOn);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

// Not carrying on is no failure in itself: the status of 0 tells a request that was answered from
// a bad command line.
TEST(CommandLine, VersionPrintsNameAndVersion) {
    const ParseResult run = Parse({"--version"});
    EXPECT_FALSE(run.outcome.carryOn);
    EXPECT_EQ(run.outcome.exitStatus, 0);
    EXPECT_EQ(run.out, "tarvex 1.0.0\n");
    EXPECT_EQ(run.err, "");
}

TEST(CommandLine, HelpPrintsTheUsage) {
    const ParseResult run = Parse({"--help"});
    EXPECT_FALSE(run.outcome.carryOn);
    EXPECT_EQ(run.outcome.exitStatus, 0);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the usage line.
    EXPECT_EQ(run.out.rfind("Usage: tarvex", 0), 0u);
    // Only fragments are looked for, so the help may be reworded or wrapped anew as long as each
    // of these stays in one piece on its line.
    for (const char* part : {"first-person shooter",
                             "Left, Right",
                             "mouse",
                             "Escape",
                             "Gamepad",
                             "right stick",
                             "gamecontrollerdb.txt",
                             "Setting.dat",
                             "Highscore.dat",
                             "~/.local/share/tarvex/Data/",
                             "--version",
                             "--verify FILE",
                             "--json",
                             "--info FILE",
                             "--replay FILE",
                             "--timedemo FILE",
                             "Replays/",
                             "Exit status 0",
                             "1 when it diverges",
                             "2 when",
                             "3 when"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(run.err, "");
}

// One line of the controls in the usage: the keys before the gap of two
// or more blanks, what they do after it.
struct ControlLine {
    std::vector<std::string> keys;
    std::string action;
};

// Takes the control lines from the heading down to the first empty line. In "  Up, Down   walk"
// the gap is found at 10 and the action at 13, which leaves "Up, Down" as the keys.
std::vector<ControlLine> ControlLines(const std::string& usage) {
    // The 10 is the length of the heading with its line break. The heading has to be in the text,
    // as its position is used without a check.
    std::istringstream lines(usage.substr(usage.find("Controls:\n") + 10));
    std::vector<ControlLine> controls;
    std::string line;
    while (std::getline(lines, line) && !line.empty()) {
        // The search starts after the indent, whose own two blanks would otherwise be taken for
        // the gap. The single blank after a comma is not enough to count as one.
        const size_t gap = line.find("  ", 2);
        const size_t action = line.find_first_not_of(' ', gap);
        ControlLine control{{}, line.substr(action)};
        std::istringstream keys(line.substr(2, gap - 2));
        for (std::string key; std::getline(keys, key, ',');) {
            key.erase(0, key.find_first_not_of(' '));
            // The help may name the four arrows together. Spelling them out here lets the test
            // look up each key by its own name.
            if (key == "arrow keys") {
                control.keys.insert(control.keys.end(), {"Up", "Down", "Left", "Right"});
            } else {
                control.keys.push_back(key);
            }
        }
        controls.push_back(control);
    }
    return controls;
}

// What --help says each arrow key does in a game is what it does: the
// way it walks relative to the view, and whether it turns the view.
TEST(CommandLine, HelpSaysWhatTheArrowKeysDoInAGame) {
    const std::vector<ControlLine> controls = ControlLines(Parse({"--help"}).out);
    const std::pair<const char*, int> arrowKeys[] = {{"Up", platform::KEY_UP},
                                                     {"Down", platform::KEY_DOWN},
                                                     {"Left", platform::KEY_LEFT},
                                                     {"Right", platform::KEY_RIGHT}};
    for (const auto& [name, key] : arrowKeys) {
        SCOPED_TRACE(name);
        std::vector<std::string> said;
        for (const ControlLine& control : controls) {
            const bool names =
                std::find(control.keys.begin(), control.keys.end(), name) != control.keys.end();
            // Lines that speak of the menu are passed over, since an arrow key may have a line for
            // the menu besides the one for a game.
            if (names && control.action.find("menu") == std::string::npos) {
                said.push_back(control.action);
            }
        }
        // Exactly one line must be left: two could contradict each other, and with none there
        // would be no said[0] to read below.
        ASSERT_EQ(said.size(), 1u) << "lines for the key in a game";

        // Each key gets a new environment, so the walk and the turn measured are that key's alone.
        GameTestEnvironment env;
        Game& game = *env.game;
        game.level.Bounds = {0, 58, 6, 64};
        game.round.FrameTime = 0.1f;
        // The bot stands 30 units away along both x and z, far from the player's path.
        game.bot.Position = {50, 0, 50};
        game.player.Position = {20, 0, 20};
        game.player.Eye = {20, 2.8f, 20};
        // The view is copied before the move, as MovePlayer may change the player's own.
        const EulerAngles view = game.player.View;
        env.World().heldKeys = testplatform::Keys({key});
        // Looking along z: z is forward, x is to the side.
        game.player.LookDir = {0, 0, 1};
        MovePlayer(game.player, game.round, Surroundings{game.level, game.bot}, env.engine);
        const float forward = game.player.Position.z - 20;
        const float side = game.player.Position.x - 20;
        // The larger of the two distances decides the word, and it is the word the help must
        // contain. A step sideways counts whether it goes left or right.
        const char* way = std::fabs(side) > std::fabs(forward) ? "sideways"
                          : forward > 0                        ? "forward"
                                                               : "back";
        const bool turns = game.player.View.x != view.x || game.player.View.y != view.y;

        EXPECT_NE(said[0].find(way), std::string::npos) << "the key walks " << way << "; --help: " << said[0];
        // This holds both ways: a help line that promises a turn fails if the view stays still,
        // and so does one that keeps silent about a turn.
        EXPECT_EQ(said[0].find("turn") != std::string::npos, turns)
            << "the key " << (turns ? "turns" : "does not turn") << " the view; --help: " << said[0];
    }
}

// The argument after one of these options is its file whatever it looks like. So "--verify --help"
// reads a file called --help and prints no usage, and in "--info --json" the second word is a file
// name and leaves the json flag off.
TEST(CommandLine, ReplayOptionsTakeTheFileAndCarryOnSilently) {
    struct Case {
        std::vector<std::string> arguments;
        ProgramAction action;
        std::string file;
    };
    for (const Case& c :
         std::vector<Case>{{{"--verify", "round.tvxreplay"}, ProgramAction::VerifyReplay, "round.tvxreplay"},
                           {{"--replay", "/tmp/a b"}, ProgramAction::WatchReplay, "/tmp/a b"},
                           {{"--timedemo", "round.tvxreplay"}, ProgramAction::TimeReplay, "round.tvxreplay"},
                           {{"--verify", "--help"}, ProgramAction::VerifyReplay, "--help"},
                           {{"--info", "--json"}, ProgramAction::ShowReplayInfo, "--json"},
                           {{"--info", "r"}, ProgramAction::ShowReplayInfo, "r"}}) {
        const ParseResult run = Parse(c.arguments);
        EXPECT_TRUE(run.outcome.carryOn) << c.arguments[0];
        EXPECT_EQ(run.outcome.action, c.action) << c.arguments[0];
        EXPECT_EQ(run.outcome.replayFile, c.file);
        EXPECT_FALSE(run.outcome.json) << c.arguments[0];
        // Joining the two streams checks with one comparison that both are empty.
        EXPECT_EQ(run.out + run.err, "");
    }
    EXPECT_EQ(Parse({}).outcome.action, ProgramAction::Play);
}

// A modifier goes before or after its action and its file.
TEST(CommandLine, JsonModifiesVerifyWhereverItStands) {
    // Both orders must give the same outcome, so the rule that ties --json to --verify cannot be
    // judged until all the arguments have been seen.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--verify", "r.tvxreplay", "--json"}, {"--json", "--verify", "r.tvxreplay"}}) {
        const ParseResult run = Parse(arguments);
        EXPECT_TRUE(run.outcome.carryOn);
        EXPECT_EQ(run.outcome.action, ProgramAction::VerifyReplay);
        EXPECT_EQ(run.outcome.replayFile, "r.tvxreplay");
        EXPECT_TRUE(run.outcome.json);
        EXPECT_EQ(run.out + run.err, "");
    }
}

// Whether --submit has its board is likewise a question for the end of the line, as either may
// come first. The address is handed on exactly as it was typed.
TEST(CommandLine, SubmitTakesItsFileAndTheBoardInEitherOrder) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--submit", "r.tvxreplay", "--board", "http://b:8080"},
                                               {"--board", "http://b:8080", "--submit", "r.tvxreplay"}}) {
        const ParseResult run = Parse(arguments);
        EXPECT_TRUE(run.outcome.carryOn);
        EXPECT_EQ(run.outcome.action, ProgramAction::SubmitReplay);
        EXPECT_EQ(run.outcome.replayFile, "r.tvxreplay");
        EXPECT_EQ(run.outcome.boardUrl, "http://b:8080");
        EXPECT_EQ(run.out + run.err, "");
    }
}

// A board does not choose an action of its own: the action stays Play, and only the address is
// added.
TEST(CommandLine, PlayingWithABoardForOneRun) {
    const ParseResult run = Parse({"--board", "http://b:8080"});
    EXPECT_TRUE(run.outcome.carryOn);
    EXPECT_EQ(run.outcome.action, ProgramAction::Play);
    EXPECT_EQ(run.outcome.boardUrl, "http://b:8080");
    EXPECT_EQ(run.out + run.err, "");
}

// There are three answers here: true for a window, false for the full screen, and no value when
// neither option was given. The last must stay distinct from false, so that a plain start does not
// pass for a request for the full screen.
TEST(CommandLine, WindowOrFullScreenGoWithPlayReplayAndTimedemoForThisRun) {
    struct Case {
        std::vector<std::string> arguments;
        ProgramAction action;
        std::optional<bool> windowed;
    };
    for (const Case& c :
         std::vector<Case>{{{}, ProgramAction::Play, std::nullopt},
                           {{"--window"}, ProgramAction::Play, true},
                           {{"--fullscreen"}, ProgramAction::Play, false},
                           {{"--replay", "r", "--window"}, ProgramAction::WatchReplay, true},
                           {{"--fullscreen", "--timedemo", "r"}, ProgramAction::TimeReplay, false}}) {
        const ParseResult run = Parse(c.arguments);
        EXPECT_TRUE(run.outcome.carryOn);
        EXPECT_EQ(run.outcome.action, c.action);
        EXPECT_EQ(run.outcome.windowed, c.windowed);
        EXPECT_EQ(run.out + run.err, "");
    }
}

// The settings are taken from the rules and not from a list in the test, so a new rule without its
// lines in the help fails here.
TEST(CommandLine, HelpListsEverySettingWithItsKeyStepsAndDefault) {
    const ParseResult run = Parse({"--help"});
    for (const SettingRule& rule : SettingRules()) {
        const std::string line = "[" + std::string(rule.section) + "] " + std::string(rule.key) + ": ";
        const size_t at = run.out.find(line);
        // The test stops at a missing entry, because cutting the text from a position that was not
        // found would throw.
        ASSERT_NE(at, std::string::npos) << line;
        // An entry is two lines long: the inner search finds the end of the first line and the
        // outer one the end of the second. The range and the default may stand on either.
        const std::string entry = run.out.substr(at, run.out.find('\n', run.out.find('\n', at) + 1) - at);
        EXPECT_NE(entry.find(RangeText(rule)), std::string::npos) << entry;
        // A default without any text is written as the word "empty", as nothing at all after the
        // colon would look like a mistake.
        EXPECT_NE(
            entry.find("default: " + (rule.defaultText.empty() ? "empty" : std::string(rule.defaultText))),
            std::string::npos)
            << entry;
    }
    EXPECT_NE(run.out.find("--window"), std::string::npos);
    EXPECT_NE(run.out.find("--fullscreen"), std::string::npos);
}

// When two actions meet, the later one is named as the one that cannot be combined with the
// earlier: "--version --help" complains of --help. Rules about company, such as --json without
// --verify, hold in any order. A --board at the end of the line and one followed by an empty text
// get the same message.
TEST(CommandLine, BadCombinationsAreUsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    for (const Case& c : std::vector<Case>{
             {{"--version", "--help"}, "tarvex: --help cannot be combined with --version"},
             {{"--verify", "a", "--replay", "b"}, "tarvex: --replay cannot be combined with --verify"},
             {{"--info", "a", "--verify", "a"}, "tarvex: --verify cannot be combined with --info"},
             {{"--json"}, "tarvex: --json goes only with --verify"},
             {{"--replay", "a", "--json"}, "tarvex: --json goes only with --verify"},
             {{"--timedemo", "a", "--replay", "b"}, "tarvex: --replay cannot be combined with --timedemo"},
             {{"--timedemo", "a", "--json"}, "tarvex: --json goes only with --verify"},
             {{"--info", "a", "--json"}, "tarvex: --json goes only with --verify"},
             {{"--help", "--json"}, "tarvex: --json goes only with --verify"},
             {{"--verify", "a", "--json", "--json"}, "tarvex: --json is given twice"},
             {{"--verify", "a", "--jsonn"}, "tarvex: unknown argument '--jsonn'"},
             {{"--info"}, "tarvex: --info needs the replay file to read"},
             {{"--submit", "a"}, "tarvex: --submit needs --board URL, the table to send to"},
             {{"--submit", "a", "--board"}, "tarvex: --board needs a value"},
             {{"--submit", "a", "--board", ""}, "tarvex: --board needs a value"},
             {{"--verify", "a", "--board", "u"},
              "tarvex: --board goes only with --submit or no other option"},
             {{"--replay", "a", "--board", "u"},
              "tarvex: --board goes only with --submit or no other option"},
             {{"--verify", "a", "--window"},
              "tarvex: --window goes only with no other option, --replay or --timedemo"},
             {{"--fullscreen", "--submit", "a", "--board", "u"},
              "tarvex: --fullscreen goes only with no other option, --replay or --timedemo"},
         }) {
        const ParseResult run = Parse(c.arguments);
        EXPECT_FALSE(run.outcome.carryOn) << c.firstLine;
        EXPECT_EQ(run.outcome.exitStatus, 2) << c.firstLine;
        EXPECT_EQ(run.out, "") << c.firstLine;
        // Only the first line is compared in full; the usage follows it on the same stream, and
        // the lines around this one check that it is there and that nothing went to the output.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
        EXPECT_NE(run.err.find("Usage: tarvex"), std::string::npos) << c.firstLine;
    }
}

// Each option takes exactly one file. A second one is an unknown argument and not another file,
// and an empty text does not count as a file name: it is reported as an unknown argument too.
TEST(CommandLine, ReplayOptionsWithoutOneFileAreErrors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    for (const Case& c : std::vector<Case>{
             {{"--verify"}, "tarvex: --verify needs the replay file to read"},
             {{"--replay"}, "tarvex: --replay needs the replay file to read"},
             {{"--timedemo"}, "tarvex: --timedemo needs the replay file to read"},
             {{"--replay", "a", "b"}, "tarvex: unknown argument 'b'"},
             {{"--verify", ""}, "tarvex: unknown argument ''"},
         }) {
        const ParseResult run = Parse(c.arguments);
        EXPECT_FALSE(run.outcome.carryOn);
        EXPECT_EQ(run.outcome.exitStatus, 2);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
        EXPECT_NE(run.err.find("Usage: tarvex"), std::string::npos);
    }
}

// There are no short forms and no guessing: -h is refused, and so is --versions, although it
// begins with a known option. With "--help x" the help is not printed to the output, so the whole
// line is judged before any of it is carried out.
TEST(CommandLine, AnyOtherArgumentIsAnErrorWithTheUsage) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--versions"}, {"-h"}, {"x"}, {""}, {"--help", "x"}}) {
        const ParseResult run = Parse(arguments);
        EXPECT_FALSE(run.outcome.carryOn);
        EXPECT_EQ(run.outcome.exitStatus, 2);
        EXPECT_EQ(run.out, "");
        const std::string firstLine = run.err.substr(0, run.err.find('\n'));
        // The beginning alone is compared because the argument that follows differs from case to
        // case.
        EXPECT_EQ(firstLine.rfind("tarvex: unknown argument '", 0), 0u) << firstLine;
        EXPECT_NE(run.err.find("Usage: tarvex"), std::string::npos);
    }
}

TEST(CommandLine, TheErrorNamesTheOffendingArgument) {
    // The first 36 characters are the 26 up to and including the opening quote and ten of the
    // argument. They show that a word which merely starts with --fullscreen is not taken for that
    // option.
    EXPECT_EQ(Parse({"--fullscreenish"}).err.substr(0, 36), "tarvex: unknown argument '--fullscre");
    // The valid --help before it is not blamed, and the line break in the expected text makes sure
    // that the message ends right after the closing quote.
    EXPECT_EQ(Parse({"--help", "--bogus"}).err.rfind("tarvex: unknown argument '--bogus'\n", 0), 0u);
}

}  // namespace
