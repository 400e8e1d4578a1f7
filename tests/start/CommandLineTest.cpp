#include <gtest/gtest.h>

#include <sstream>

#include "start/CommandLine.h"

namespace {

struct ParseResult {
    CommandLineOutcome outcome;
    std::string out;
    std::string err;
};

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
    EXPECT_EQ(run.out.rfind("Usage: tarvex", 0), 0u);
    for (const char* part : {"first-person shooter", "arrow keys", "mouse", "Escape", "Setting.dat",
                             "Highscore.dat", "~/.local/share/tarvex/Data/", "--version", "--verify FILE",
                             "--replay FILE", "Replays/", "Exit status 0", "1 when it diverges", "2 when"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(run.err, "");
}

TEST(CommandLine, ReplayOptionsTakeTheFileAndCarryOnSilently) {
    struct Case {
        std::vector<std::string> arguments;
        ProgramAction action;
        std::string file;
    };
    for (const Case& c :
         std::vector<Case>{{{"--verify", "round.tvxreplay"}, ProgramAction::VerifyReplay, "round.tvxreplay"},
                           {{"--replay", "/tmp/a b"}, ProgramAction::WatchReplay, "/tmp/a b"},
                           {{"--verify", "--help"}, ProgramAction::VerifyReplay, "--help"}}) {
        const ParseResult run = Parse(c.arguments);
        EXPECT_TRUE(run.outcome.carryOn) << c.arguments[0];
        EXPECT_EQ(run.outcome.action, c.action) << c.arguments[0];
        EXPECT_EQ(run.outcome.replayFile, c.file);
        EXPECT_EQ(run.out + run.err, "");
    }
    EXPECT_EQ(Parse({}).outcome.action, ProgramAction::Play);
}

TEST(CommandLine, ReplayOptionsWithoutOneFileAreErrors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    for (const Case& c : std::vector<Case>{
             {{"--verify"}, "tarvex: --verify needs the replay file to read"},
             {{"--replay"}, "tarvex: --replay needs the replay file to read"},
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

TEST(CommandLine, AnyOtherArgumentIsAnErrorWithTheUsage) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--versions"}, {"-h"}, {"x"}, {""}, {"--help", "x"}, {"--version", "--help"}}) {
        const ParseResult run = Parse(arguments);
        EXPECT_FALSE(run.outcome.carryOn);
        EXPECT_EQ(run.outcome.exitStatus, 2);
        EXPECT_EQ(run.out, "");
        const std::string firstLine = run.err.substr(0, run.err.find('\n'));
        EXPECT_EQ(firstLine.rfind("tarvex: unknown argument '", 0), 0u) << firstLine;
        EXPECT_NE(run.err.find("Usage: tarvex"), std::string::npos);
    }
}

TEST(CommandLine, TheErrorNamesTheOffendingArgument) {
    EXPECT_EQ(Parse({"--fullscreen"}).err.substr(0, 36), "tarvex: unknown argument '--fullscre");
    EXPECT_EQ(Parse({"--help", "--bogus"}).err.rfind("tarvex: unknown argument '--bogus'\n", 0), 0u);
}

}  // namespace
