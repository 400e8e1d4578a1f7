/*
 * Turns the three texts into maps of the same shape, so that tests can compare them entry by
 * entry. The usage is captured from PrintUsage, while README and the man page are read from the
 * source tree. Each parser walks the lines once with flags that tell whether it is inside the
 * wanted part, and stops where that part ends. A heading that is not found gives an empty map, not
 * an error. ControlLines then splits the keys of such a map into single names.
 */
#include "support/ControlsTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "start/CommandLine.h"

namespace controlstexts {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// An unreadable file fails the running test but does not stop it: the caller goes on with an empty
// text.
std::string FileText(const fs::path& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The assets path must not end in a slash: parent_path() would then only drop the slash.
fs::path SourceDir() { return fs::path(TARVEX_ASSETS_DIR).parent_path(); }

// The text a font macro line prints: ".B" sets its words in bold with
// blanks between; ".BR" and its like alternate two fonts and join their
// arguments without blanks. Quotes hold an argument together.
std::string MacroText(const std::string& line) {
    // A macro without arguments has no blank, so the loop below starts at the end and the text is
    // empty.
    const size_t space = line.find(' ');
    const std::string macro = line.substr(0, space);
    std::vector<std::string> arguments;
    std::string argument;
    bool quoted = false;
    // Tells an empty quoted argument, which counts, from a run of blanks, which adds none.
    bool started = false;
    for (size_t i = space == std::string::npos ? line.size() : space; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            started = true;
        } else if (c == ' ' && !quoted) {
            if (started) {
                arguments.push_back(argument);
            }
            argument.clear();
            started = false;
        } else {
            argument += c;
            started = true;
        }
    }
    if (started) {
        arguments.push_back(argument);
    }
    std::string text;
    // The length of the name decides: `.B Left mouse` gives "Left mouse" (two characters, joined
    // by a blank), `.BR W ", " Up` gives "W, Up" (three characters, joined by nothing).
    const std::string between = macro.size() == 2 ? " " : "";
    for (size_t i = 0; i < arguments.size(); ++i) {
        text += (i > 0 ? between : "") + arguments[i];
    }
    return text;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

}  // namespace

std::string Lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    // A text of blanks only must be caught here, as substr would throw on npos.
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

Controls HelpControls(Part part) {
    std::ostringstream usage;
    PrintUsage(usage);
    const std::string heading = part == Part::KeysAndMouse ? "Controls:" : "Gamepad";
    Controls controls;
    bool inside = false;
    for (const std::string& line : Lines(usage.str())) {
        if (!inside) {
            // The heading test comes first, so back() is not called on an empty line.
            inside = StartsWith(line, heading) && line.back() == ':';
        } else if (Trimmed(line).empty() || !StartsWith(line, " ")) {
            break;
        } else {
            const std::string entry = Trimmed(line);
            // The entry is trimmed first, so the indent cannot pass for the gap. "W, Up  walk" has
            // its gap at 5 and gives "w, up" with "walk".
            const size_t gap = entry.find("  ");
            EXPECT_NE(gap, std::string::npos) << "--help: " << line;
            if (gap != std::string::npos) {
                controls[Lower(entry.substr(0, gap))] = Lower(Trimmed(entry.substr(gap)));
            }
        }
    }
    return controls;
}

Controls ReadmeControls(Part part) {
    const std::string heading = part == Part::KeysAndMouse ? "| Control |" : "| Pad |";
    Controls controls;
    bool inside = false;
    for (const std::string& line : Lines(FileText(SourceDir() / "README.md"))) {
        if (!inside) {
            inside = StartsWith(line, heading);
        } else if (!StartsWith(line, "|")) {
            break;
        } else if (!StartsWith(line, "|---")) {
            std::vector<std::string> cells;
            // Without its first bar, "| Fire | Space | Click |" splits into three cells; nothing
            // follows the last bar, so no empty cell is added. The entry becomes "fire" with
            // "space; click".
            std::istringstream row(line.substr(1));
            for (std::string cell; std::getline(row, cell, '|');) {
                cells.push_back(Lower(Trimmed(cell)));
            }
            std::string said;
            for (size_t column = 1; column < cells.size(); ++column) {
                if (!cells[column].empty()) {
                    said += said.empty() ? "" : "; ";
                    said += cells[column];
                }
            }
            // at() throws for a row that is a lone bar, which has no cells.
            controls[cells.at(0)] = said;
        }
    }
    return controls;
}

Controls ManControls(Part part) {
    Controls controls;
    bool inSection = false;
    // The keyboard part has no mark of its own: it is what the section holds before the gamepad's
    // paragraph.
    bool inPart = part == Part::KeysAndMouse;
    std::string control;
    const std::vector<std::string> lines = Lines(FileText(SourceDir() / "packaging" / "tarvex.6.in"));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // `.PP` alone does not say which part it opens, so the next line is looked at too; the
        // match is for lower-case "gamepad".
        const bool padParagraph =
            line == ".PP" && i + 1 < lines.size() && lines[i + 1].find("gamepad") != std::string::npos;
        if (line == ".SH CONTROLS") {
            inSection = true;
        } else if (!inSection) {
            continue;
        } else if (StartsWith(line, ".SH")) {
            // Tested after the `.SH CONTROLS` case, which would otherwise end the section at its
            // own heading.
            break;
        } else if (padParagraph) {
            // Must be tested before inPart, or the gamepad's part could never begin.
            inPart = part == Part::Gamepad;
            control.clear();
        } else if (!inPart) {
            continue;
        } else if (line == ".PP") {
            // Forgetting the control keeps the prose of a new paragraph out of the last control's
            // text.
            control.clear();
        } else if (line == ".TP" && i + 1 < lines.size()) {
            // Steps past the control's line so that the loop does not meet it again. That line has
            // to be a macro line, since MacroText drops its first word.
            control = Lower(MacroText(lines[++i]));
            // Makes the entry at once, so a control without a description still shows up, with an
            // empty text.
            controls[control];
        } else if (!control.empty() && !StartsWith(line, ".")) {
            std::string& said = controls[control];
            said += said.empty() ? "" : " ";
            said += Lower(Trimmed(line));
        }
    }
    return controls;
}

std::map<std::string, Controls> AllTexts(Part part) {
    return {{"--help", HelpControls(part)},
            {"the man page", ManControls(part)},
            {"README.md", ReadmeControls(part)}};
}

std::vector<ControlLine> ControlLines(const Controls& controls) {
    std::vector<ControlLine> lines;
    for (const auto& [names, said] : controls) {
        ControlLine line{{}, said};
        std::string list;
        for (size_t at = 0; at < names.size();) {
            // The blanks around "or" keep words such as "forward" whole. "w, up or k" becomes "w,
            // up,k" and then the names "w", "up" and "k".
            if (names.compare(at, 4, " or ") == 0) {
                list += ',';
                at += 4;
            } else {
                list += names[at++];
            }
        }
        std::istringstream parts(list);
        for (std::string name; std::getline(parts, name, ',');) {
            line.names.insert(Trimmed(name));
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace controlstexts
