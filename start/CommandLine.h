#pragma once
// The command line of the program: at most one action (`--version`,
// `--help`, `--verify FILE`, `--info FILE`, `--replay FILE`,
// `--timedemo FILE`; none plays)
// and the modifiers that change how an action does it (`--json`). Kept
// apart from the program entry so that the unit tests can run it.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/Options.h"

enum class ProgramAction {
    Play,
    // Replay a recorded round without a window and judge it.
    VerifyReplay,
    // Print a recorded round's header without replaying it.
    ShowReplayInfo,
    // Show a recorded round full screen.
    WatchReplay,
    // Show a recorded round as fast as it goes and print the frame times.
    TimeReplay,
    // Send a recorded round to a world table and print its verdict.
    SubmitReplay,
    // Print the usage or the version; the parser does both itself.
    ShowHelp,
    ShowVersion,
};

// What the program does after reading its arguments.
struct CommandLineOutcome {
    bool carryOn = true;  // false: end at once with exitStatus
    int exitStatus = 0;
    ProgramAction action = ProgramAction::Play;
    std::string replayFile;
    // --json: the verdict as one JSON object.
    bool json = false;
    // --board URL: the world table's address.
    std::string boardUrl;
    // --window or --fullscreen for this run; none: the options file decides.
    std::optional<bool> windowed;
};

// One row of the command line. An action decides what the program does;
// a modifier changes how, and names the actions it goes with (Play: it
// goes with no action at all).
struct CommandLineOption {
    const char* name;
    bool isAction;
    // An action's own, and whether its next argument is the file it reads.
    ProgramAction action;
    bool takesFile;
    // A modifier's.
    std::vector<ProgramAction> goesWith;
    void (*apply)(CommandLineOutcome& outcome);
    // A modifier that takes the next argument as its value.
    void (*applyValue)(CommandLineOutcome& outcome, const std::string& value) = nullptr;
};

inline const std::vector<CommandLineOption>& CommandLineOptions() {
    static const std::vector<CommandLineOption> options = {
        {"--help", true, ProgramAction::ShowHelp, false, {}, nullptr},
        {"--version", true, ProgramAction::ShowVersion, false, {}, nullptr},
        {"--verify", true, ProgramAction::VerifyReplay, true, {}, nullptr},
        {"--info", true, ProgramAction::ShowReplayInfo, true, {}, nullptr},
        {"--replay", true, ProgramAction::WatchReplay, true, {}, nullptr},
        {"--timedemo", true, ProgramAction::TimeReplay, true, {}, nullptr},
        {"--submit", true, ProgramAction::SubmitReplay, true, {}, nullptr},
        {"--board",
         false,
         ProgramAction::Play,
         false,
         {ProgramAction::SubmitReplay, ProgramAction::Play},
         nullptr,
         [](CommandLineOutcome& outcome, const std::string& url) { outcome.boardUrl = url; }},
        {"--json",
         false,
         ProgramAction::Play,
         false,
         {ProgramAction::VerifyReplay},
         [](CommandLineOutcome& outcome) { outcome.json = true; }},
        {"--window",
         false,
         ProgramAction::Play,
         false,
         {ProgramAction::Play, ProgramAction::WatchReplay, ProgramAction::TimeReplay},
         [](CommandLineOutcome& outcome) { outcome.windowed = true; }},
        {"--fullscreen",
         false,
         ProgramAction::Play,
         false,
         {ProgramAction::Play, ProgramAction::WatchReplay, ProgramAction::TimeReplay},
         [](CommandLineOutcome& outcome) { outcome.windowed = false; }},
    };
    return options;
}

inline void PrintUsage(std::ostream& out) {
    out << "Usage: tarvex [--help | --version | --verify FILE [--json] | --info FILE | --replay FILE |\n"
           "              --timedemo FILE | --submit FILE --board URL]\n"
           "              [--board URL] [--window | --fullscreen]\n"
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
           "                   version or other rules (pictures and sounds may differ),\n"
           "                   3 when it ends without the round's end (its program was\n"
           "                   killed): replayed to its last whole frame, consistent so\n"
           "                   far\n"
           "    --json         with --verify: print the verdict as one JSON object\n"
           "                   instead (name, scores, frames, round seconds, how the\n"
           "                   round ended, versions, content digests, the first frame\n"
           "                   that differs, the reason for an exit status of 2)\n"
           "  --info FILE      print a recorded round's header without replaying it: the\n"
           "                   versions, the player's name, the screen size, the date,\n"
           "                   the content files and whether they match this program's\n"
           "  --replay FILE    show a recorded round full screen at its recorded size and\n"
           "                   pace, with its sounds; Escape ends it. Nothing is saved\n"
           "  --timedemo FILE  show every frame of a recorded round at its recorded size\n"
           "                   as fast as it goes and print the frames, the seconds, the\n"
           "                   average frames per second, the 1% low (the 99th-percentile\n"
           "                   frame time) and the worst frame, timed by this program's\n"
           "                   clock. Exit status 0 when it runs to the round's end, 1\n"
           "                   when it stops early (it diverges, or Escape), 2 and 3 as\n"
           "                   for --verify. Nothing is saved\n"
           "  --submit FILE    send a recorded round to a world table (tarvex-board),\n"
           "                   signed with your key (Player.key beside Data/, made on\n"
           "                   first use), wait for its verdict and print it. Exit\n"
           "                   status 0 on the table, 1 rejected, 2 not sent, 3 no\n"
           "                   verdict within two minutes\n"
           "    --board URL    with --submit: the table's address, e.g.\n"
           "                   http://127.0.0.1:8080\n"
           "  --board URL      play with a world table for this run: each round's replay\n"
           "                   goes to it, and the highscore screen shows the round's\n"
           "                   world rank ([online] board in options.ini sets one for\n"
           "                   every run)\n"
           "  --window         play, --replay or --timedemo in a movable window this\n"
           "                   time, whatever options.ini says\n"
           "  --fullscreen     play, --replay or --timedemo full screen this time\n"
           "\n"
           "Your options, set on the Options screen (Left/Right step by the steps\n"
           "below) or in $XDG_CONFIG_HOME/tarvex/options.ini (by default\n"
           "~/.config/tarvex/options.ini), as [section] key: values; default:\n";
    for (const SettingRule& rule : SettingRules()) {
        out << "  [" << rule.section << "] " << rule.key << ": " << rule.meaning << "\n      "
            << RangeText(rule)
            << "; default: " << (rule.defaultText.empty() ? "empty" : std::string(rule.defaultText)) << "\n";
    }
}

// The program ends at once with `status`.
inline CommandLineOutcome EndWith(int status) {
    CommandLineOutcome outcome;
    outcome.carryOn = false;
    outcome.exitStatus = status;
    return outcome;
}

namespace commandline {

// Ends at once with status 2: the error, then the usage, on `err`.
inline CommandLineOutcome UsageError(std::ostream& err, const std::string& message) {
    err << "tarvex: " << message << "\n";
    PrintUsage(err);
    return EndWith(2);
}

inline const CommandLineOption* FindOption(const std::string& name) {
    for (const CommandLineOption& option : CommandLineOptions()) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

inline std::string ActionName(ProgramAction action) {
    for (const CommandLineOption& option : CommandLineOptions()) {
        if (option.isAction && option.action == action) {
            return option.name;
        }
    }
    return "no other option";
}

// "--verify" or "--replay, --timedemo or no other option".
inline std::string ActionNames(const std::vector<ProgramAction>& actions) {
    std::string names;
    for (size_t index = 0; index < actions.size(); ++index) {
        names += (index == 0 ? "" : index + 1 == actions.size() ? " or " : ", ") + ActionName(actions[index]);
    }
    return names;
}

}  // namespace commandline

// Reads the arguments after the program name. Prints what they ask for:
// the version or the usage on `out`, an error and the usage on `err`.
inline CommandLineOutcome ParseCommandLine(const std::vector<std::string>& arguments,
                                           const std::string& version, std::ostream& out, std::ostream& err) {
    using namespace commandline;
    CommandLineOutcome outcome;
    const CommandLineOption* action = nullptr;
    std::vector<const CommandLineOption*> modifiers;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const CommandLineOption* option = FindOption(arguments[index]);
        if (option == nullptr) {
            return UsageError(err, "unknown argument '" + arguments[index] + "'");
        }
        if (!option->isAction) {
            if (std::find(modifiers.begin(), modifiers.end(), option) != modifiers.end()) {
                return UsageError(err, std::string(option->name) + " is given twice");
            }
            modifiers.push_back(option);
            if (option->applyValue == nullptr) {
                option->apply(outcome);
                continue;
            }
            if (index + 1 == arguments.size() || arguments[index + 1].empty()) {
                return UsageError(err, std::string(option->name) + " needs a value");
            }
            option->applyValue(outcome, arguments[++index]);
            continue;
        }
        if (action != nullptr) {
            return UsageError(err, std::string(option->name) + " cannot be combined with " + action->name);
        }
        action = option;
        outcome.action = option->action;
        if (option->takesFile) {
            if (index + 1 == arguments.size()) {
                return UsageError(err, std::string(option->name) + " needs the replay file to read");
            }
            outcome.replayFile = arguments[++index];
            if (outcome.replayFile.empty()) {
                return UsageError(err, "unknown argument ''");
            }
        }
    }
    for (const CommandLineOption* modifier : modifiers) {
        if (std::find(modifier->goesWith.begin(), modifier->goesWith.end(), outcome.action) ==
            modifier->goesWith.end()) {
            return UsageError(
                err, std::string(modifier->name) + " goes only with " + ActionNames(modifier->goesWith));
        }
    }
    if (outcome.action == ProgramAction::SubmitReplay && outcome.boardUrl.empty()) {
        return UsageError(err, "--submit needs --board URL, the table to send to");
    }
    if (outcome.action == ProgramAction::ShowVersion) {
        out << "tarvex " << version << "\n";
        return EndWith(0);
    }
    if (outcome.action == ProgramAction::ShowHelp) {
        PrintUsage(out);
        return EndWith(0);
    }
    return outcome;
}
