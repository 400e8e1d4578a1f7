#pragma once
// The command line of the program: `--version`, `--help`, or nothing. Kept
// apart from the program entry so that the unit tests can run it.
#include <ostream>
#include <string>
#include <vector>

// What the program does after reading its arguments.
struct CommandLineOutcome {
    bool carryOn = true;  // false: end at once with exitStatus
    int exitStatus = 0;
};

inline void PrintUsage(std::ostream& out) {
    out << "Usage: tarvex [--help | --version]\n"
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
           "Options:\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n";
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
        return {false, 0};
    }
    if (arguments.size() == 1 && arguments[0] == "--help") {
        PrintUsage(out);
        return {false, 0};
    }
    const std::string& offending =
        (arguments[0] == "--version" || arguments[0] == "--help") ? arguments[1] : arguments[0];
    err << "tarvex: unknown argument '" << offending << "'\n";
    PrintUsage(err);
    return {false, 2};
}
