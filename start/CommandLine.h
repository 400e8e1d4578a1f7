#pragma once
// The command line of the program: `--version`, `--help`, `--verify FILE`,
// `--replay FILE`, or nothing. Kept apart from the program entry so that the
// unit tests can run it.
#include <ostream>
#include <string>
#include <vector>

enum class ProgramAction {
    Play,
    // Replay a recorded round without a window and judge it.
    VerifyReplay,
    // Show a recorded round full screen.
    WatchReplay,
};

// What the program does after reading its arguments.
struct CommandLineOutcome {
    bool carryOn = true;  // false: end at once with exitStatus
    int exitStatus = 0;
    ProgramAction action = ProgramAction::Play;
    std::string replayFile;
};

inline void PrintUsage(std::ostream& out) {
    out << "Usage: tarvex [--help | --version | --verify FILE | --replay FILE]\n"
           "\n"
           "Tarvex is a small first-person shooter: you play against a bot in a walled\n"
           "level for 90 seconds and score as many points as possible by fragging it:\n"
           "100 points a frag (150 while the bot still stands), 100 for a shot through\n"
           "both windows in the first 10 seconds; firing costs 10 points a second.\n"
           "\n"
           "Without arguments a start window asks for your name and a resolution.\n"
           "\n"
           "Controls:\n"
           "  Up, Down            walk forward and back\n"
           "  Left, Right         step sideways\n"
           "  mouse               look around and turn\n"
           "  left mouse button   fire\n"
           "  Escape              end the game, leave a screen\n"
           "  Up, Down, Return    choose in the menu\n"
           "\n"
           "Gamepad (any number, plugged in at any time):\n"
           "  left stick, d-pad   walk; Up and Down in the menu and the start window\n"
           "  right stick         look around\n"
           "  right trigger, A    fire (A is Return in the menu, ENTER in the start window)\n"
           "  B                   leave a screen (Escape) or the start window; nothing in a round\n"
           "  Start, Back         end the game, leave a screen (Escape)\n"
           "Mappings for pads SDL does not know: $XDG_CONFIG_HOME/tarvex/gamecontrollerdb.txt\n"
           "(by default ~/.config/tarvex/gamecontrollerdb.txt).\n"
           "\n"
           "Settings (Setting.dat) and highscores (Highscore.dat) are kept in\n"
           "$XDG_DATA_HOME/tarvex/Data/ (by default ~/.local/share/tarvex/Data/)\n"
           "by an installed copy, and in the Data folder beside the program by a\n"
           "copy run from its build folder.\n"
           "\n"
           "Every round is recorded: Replays/ beside Data/ keeps the last round's\n"
           "replay (Last.tvxreplay) and the replay of every round in the highscore\n"
           "table.\n"
           "\n"
           "Options:\n"
           "  --help           show this text and exit\n"
           "  --version        show the version and exit\n"
           "  --verify FILE    replay a recorded round without a window, as fast as it\n"
           "                   goes; print the player's name, the recorded and the\n"
           "                   replayed score. Exit status 0 when the replay reaches the\n"
           "                   recorded score and end state, 1 when it diverges (the\n"
           "                   first frame that differs is named), 2 when the file cannot\n"
           "                   be read, is damaged, or was recorded with another format\n"
           "                   version or other content\n"
           "  --replay FILE    show a recorded round full screen at its recorded size and\n"
           "                   pace, with its sounds; Escape ends it. Nothing is saved\n";
}

// The program ends at once with `status`.
inline CommandLineOutcome EndWith(int status) {
    CommandLineOutcome outcome;
    outcome.carryOn = false;
    outcome.exitStatus = status;
    return outcome;
}

// Reads the arguments after the program name. Prints what they ask for:
// the version or the usage on `out`, an error and the usage on `err`.
inline CommandLineOutcome ParseCommandLine(const std::vector<std::string>& arguments,
                                           const std::string& version, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        return {};
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        out << "tarvex " << version << "\n";
        return EndWith(0);
    }
    if (arguments.size() == 1 && arguments[0] == "--help") {
        PrintUsage(out);
        return EndWith(0);
    }
    const bool replayOption = arguments[0] == "--verify" || arguments[0] == "--replay";
    if (replayOption && arguments.size() == 2 && !arguments[1].empty()) {
        return {true, 0,
                arguments[0] == "--verify" ? ProgramAction::VerifyReplay : ProgramAction::WatchReplay,
                arguments[1]};
    }
    if (replayOption && arguments.size() == 1) {
        err << "tarvex: " << arguments[0] << " needs the replay file to read\n";
        PrintUsage(err);
        return EndWith(2);
    }
    const bool takesNoMore = arguments[0] == "--version" || arguments[0] == "--help";
    const std::string& offending = takesNoMore    ? arguments[1]
                                   : replayOption ? arguments.back()
                                                  : arguments[0];
    err << "tarvex: unknown argument '" << offending << "'\n";
    PrintUsage(err);
    return EndWith(2);
}
