#pragma once
// The three texts a player reads about the controls, parsed into control
// names and what each text says of them, all lower case: the usage that
// --help prints, README's tables and the man page. Each text has a part
// for keyboard and mouse and a part for the gamepad.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace controlstexts {

// The names of controls, as a text writes them, and what the text says.
using Controls = std::map<std::string, std::string>;

enum class Part { KeysAndMouse, Gamepad };

// The lines of --help under "Controls:" or "Gamepad ...:" up to the blank
// or unindented line: the control, two or more blanks, what it does.
Controls HelpControls(Part part);
// The rows of README's table headed "| Control |" or "| Pad |"; the
// columns after the first are joined by "; ".
Controls ReadmeControls(Part part);
// Under ".SH CONTROLS" each ".TP", the control on the macro line after
// it, then what it does; the gamepad's part begins at the paragraph that
// names it, and the section ends at the next one.
Controls ManControls(Part part);

// The three texts of one part, by name of the text.
std::map<std::string, Controls> AllTexts(Part part);

// A line of a text with the controls it covers, split at commas and at
// " or ".
struct ControlLine {
    std::set<std::string> names;
    std::string said;
};
std::vector<ControlLine> ControlLines(const Controls& controls);

std::string Lower(std::string text);
std::string Trimmed(const std::string& text);

}  // namespace controlstexts
