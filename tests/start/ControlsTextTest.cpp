// What the game's controls do, found by trying each on the game, against
// what the three texts a player reads say of them: the usage that --help
// prints, the man page and README's table of controls. The texts may group
// the keys as they like ("arrow keys", "Up, Down"), but all three cover the
// same keys, in a game and in the menu, and each says of a key what the
// game does with it and nothing that it does not do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/Menu.h"
#include "game/MouseLook.h"
#include "game/PlayerMovement.h"
#include "game/TextScreen.h"
#include "start/CommandLine.h"
#include "tests/game/GameplayLevel.h"

namespace {

namespace fs = std::filesystem;
using testplatform::Keys;

// The names of controls, as a text writes them, and what the text says.
using Controls = std::map<std::string, std::string>;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string FileText(const fs::path& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

fs::path SourceDir() { return fs::path(TARVEX_ASSETS_DIR).parent_path(); }

// The lines after "Controls:" up to the blank line: the control, two or
// more blanks, what it does.
Controls HelpControls() {
    std::ostringstream usage;
    PrintUsage(usage);
    Controls controls;
    bool inside = false;
    for (const std::string& line : Lines(usage.str())) {
        if (line == "Controls:") {
            inside = true;
        } else if (inside && Trimmed(line).empty()) {
            break;
        } else if (inside) {
            const std::string entry = Trimmed(line);
            const size_t gap = entry.find("  ");
            EXPECT_NE(gap, std::string::npos) << "--help: " << line;
            if (gap != std::string::npos) {
                controls[Lower(entry.substr(0, gap))] = Lower(Trimmed(entry.substr(gap)));
            }
        }
    }
    return controls;
}

// The rows of the table headed "| Control | Action |".
Controls ReadmeControls() {
    Controls controls;
    bool inside = false;
    for (const std::string& line : Lines(FileText(SourceDir() / "README.md"))) {
        if (line.rfind("| Control | Action |", 0) == 0) {
            inside = true;
        } else if (inside && line.rfind("|", 0) != 0) {
            break;
        } else if (inside && line.rfind("|---", 0) != 0) {
            const size_t middle = line.find('|', 1);
            const size_t end = line.find('|', middle + 1);
            controls[Lower(Trimmed(line.substr(1, middle - 1)))] =
                Lower(Trimmed(line.substr(middle + 1, end - middle - 1)));
        }
    }
    return controls;
}

// The text a font macro line prints: ".B" sets its words in bold with
// blanks between; ".BR" and its like alternate two fonts and join their
// arguments without blanks. Quotes hold an argument together.
std::string MacroText(const std::string& line) {
    const size_t space = line.find(' ');
    const std::string macro = line.substr(0, space);
    std::vector<std::string> arguments;
    std::string argument;
    bool quoted = false;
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
    const std::string between = macro.size() == 2 ? " " : "";
    for (size_t i = 0; i < arguments.size(); ++i) {
        text += (i > 0 ? between : "") + arguments[i];
    }
    return text;
}

// Under ".SH CONTROLS" up to the paragraph on the gamepad or the next
// section: each ".TP", the control on the macro line after it, then what it
// does.
Controls ManControls() {
    Controls controls;
    bool inside = false;
    std::string control;
    std::vector<std::string> lines = Lines(FileText(SourceDir() / "packaging" / "tarvex.6.in"));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == ".SH CONTROLS") {
            inside = true;
        } else if (inside &&
                   (line.rfind(".SH", 0) == 0 || (line == ".PP" && i + 1 < lines.size() &&
                                                  lines[i + 1].find("gamepad") != std::string::npos))) {
            break;
        } else if (inside && line == ".TP" && i + 1 < lines.size()) {
            control = Lower(MacroText(lines[++i]));
            controls[control];
        } else if (inside && !control.empty() && line.rfind(".", 0) != 0) {
            std::string& said = controls[control];
            said += (said.empty() ? "" : " ") + Lower(Trimmed(line));
        }
    }
    return controls;
}

// Thrown from the window system once a waiting loop has had its chance.
struct PassesSpent {};

void LimitPasses(testplatform::TestWorld& world, int passes) {
    world.onProcessEvents = [passes, count = 0]() mutable {
        if (++count == passes + 1) {
            throw PassesSpent{};
        }
    };
}

// A line of a text with the keys it covers: "game up" for Up in a game,
// "menu up" for Up in the menu (a line that speaks of the menu). A line
// may name several keys, apart by commas; "arrow keys" are all four. A
// control the test does not know, a pad's stick say, counts as a key of
// its own name.
struct KeyLine {
    std::set<std::string> keys;
    std::string said;
};

std::vector<KeyLine> KeyLines(const Controls& controls) {
    std::vector<KeyLine> lines;
    for (const auto& [names, said] : controls) {
        const std::string context = said.find("menu") != std::string::npos ? "menu " : "game ";
        KeyLine line{{}, said};
        std::istringstream list(names);
        for (std::string name; std::getline(list, name, ',');) {
            name = Trimmed(name);
            if (name == "arrow keys") {
                for (const char* arrow : {"up", "down", "left", "right"}) {
                    line.keys.insert(context + arrow);
                }
            } else {
                line.keys.insert(context + name);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// One frame of walking with the key held, from (20, 0, 20) looking along
// +z; returns the player afterwards.
Player WalkWith(int key) {
    GameTestEnvironment env;
    gameplaytest::LoadMiniLevel(env);
    Game& game = *env.game;
    game.round.FrameTime = 0.1f;
    game.player.Position = {20, 0, 20};
    game.player.Eye = {20, 2.8f, 20};
    env.World().keyboardReads = {Keys({key})};
    MovePlayer(game.player, game.round, {game.level, game.bot}, env.engine);
    return game.player;
}

// A deed of the game and the word a text uses for it.
struct Deed {
    std::string key;
    std::string word;
    bool done;
};

// The game tried with each control.
std::vector<Deed> DeedsOfTheControls() {
    std::vector<Deed> deeds;
    const std::pair<const char*, int> arrows[] = {{"game up", platform::KEY_UP},
                                                  {"game down", platform::KEY_DOWN},
                                                  {"game left", platform::KEY_LEFT},
                                                  {"game right", platform::KEY_RIGHT}};
    for (const auto& [name, key] : arrows) {
        const Player after = WalkWith(key);
        // Looking along +z: z is forward, x to the side.
        const float forward = after.Position.z - 20, side = after.Position.x - 20;
        deeds.push_back({name, "forward", forward > 0.1f && std::fabs(side) < 0.01f});
        deeds.push_back({name, "back", forward < -0.1f && std::fabs(side) < 0.01f});
        deeds.push_back({name, "sideways", std::fabs(side) > 0.1f && std::fabs(forward) < 0.01f});
        deeds.push_back({name, "turn", after.View.x != 0 || after.View.y != 0});
    }

    {
        GameTestEnvironment env;
        gameplaytest::LoadMiniLevel(env);
        Game& game = *env.game;
        game.weapon.State = WeaponState::Ready;
        game.weapon.BulletsLeft = 100;
        platform::MouseState mouse;
        mouse.x = 10;
        mouse.y = -10;
        env.World().mouseReads = {mouse};
        ProcessMouse(game.player, game.weapon, env.engine);
        deeds.push_back({"game mouse", "look", game.player.View.x != 0 && game.player.View.y != 0});
        platform::MouseState button;
        button.buttons[0] = 0x80;
        env.World().mouseReads = {button};
        ProcessMouse(game.player, game.weapon, env.engine);
        deeds.push_back({"game left mouse button", "fire", game.weapon.State == WeaponState::Firing});
    }

    {
        GameTestEnvironment env;
        gameplaytest::LoadMiniLevel(env);
        Game& game = *env.game;
        env.World().keyboardReads = {Keys({platform::KEY_ESCAPE}), Keys({})};
        deeds.push_back({"game escape", "end",
                         MovePlayer(game.player, game.round, {game.level, game.bot}, env.engine).escaped});
        env.World().heldKeys = Keys({platform::KEY_ESCAPE});
        LimitPasses(env.World(), 20);
        bool left = true;
        try {
            WaitForEscape(env.engine);
        } catch (const PassesSpent&) {
            left = false;
        }
        deeds.push_back({"game escape", "leave", left});
    }

    // The menu's keys, each pressed and let go: Down moves to the second
    // item, Up back to the first, Down again and Return there shows the
    // highscore.
    {
        GameTestEnvironment env;
        env.directory.Write("Data/Background.bmp", "BM");
        env.World().keyboardReads = {
            Keys({platform::KEY_DOWN}), Keys({}), Keys({platform::KEY_UP}),    Keys({}),
            Keys({platform::KEY_DOWN}), Keys({}), Keys({platform::KEY_RETURN})};
        LimitPasses(env.World(), 20);
        try {
            MainMenu(*env.game, "Ann");
        } catch (const PassesSpent&) {
        }
        std::vector<std::string> highlighted;
        bool chosen = false;
        for (const auto& text : env.World().texts) {
            if (text.color == platform::COLOR_RED) {
                highlighted.push_back(text.text);
            }
            chosen = chosen || text.text == "HIGHSCORE";
        }
        // The menu is first drawn after the first pass has read its keys.
        const std::vector<std::string> moves = {"Highscore", "Start a new game", "Highscore"};
        const bool moved = highlighted == moves;
        deeds.push_back({"menu up", "choose", moved});
        deeds.push_back({"menu down", "choose", moved});
        deeds.push_back({"menu return", "choose", chosen});
    }
    return deeds;
}

TEST(ControlsTextTest, HelpManPageAndReadmeSayWhatEachKeyDoes) {
    const std::vector<Deed> deeds = DeedsOfTheControls();
    // What the texts are held to, the game does: else the texts would be
    // judged against a broken game.
    const std::set<std::pair<std::string, std::string>> expectedDeeds = {
        {"game up", "forward"},     {"game down", "back"},    {"game left", "sideways"},
        {"game right", "sideways"}, {"game mouse", "look"},   {"game left mouse button", "fire"},
        {"game escape", "end"},     {"game escape", "leave"}, {"menu up", "choose"},
        {"menu down", "choose"},    {"menu return", "choose"}};
    for (const Deed& deed : deeds) {
        EXPECT_EQ(deed.done, expectedDeeds.count({deed.key, deed.word}) == 1)
            << "in the game, " << deed.key << (deed.done ? " does" : " does not do")
            << " what the texts call \"" << deed.word << "\"";
    }

    const std::map<std::string, std::vector<KeyLine>> texts = {{"--help", KeyLines(HelpControls())},
                                                               {"the man page", KeyLines(ManControls())},
                                                               {"README.md", KeyLines(ReadmeControls())}};
    const auto keysOf = [](const std::vector<KeyLine>& lines) {
        std::set<std::string> keys;
        for (const KeyLine& line : lines) {
            keys.insert(line.keys.begin(), line.keys.end());
        }
        return keys;
    };
    std::set<std::string> covered;
    for (const auto& [source, lines] : texts) {
        EXPECT_FALSE(lines.empty()) << source << " names no controls";
        const std::set<std::string> keys = keysOf(lines);
        covered.insert(keys.begin(), keys.end());
    }
    for (const Deed& deed : deeds) {
        EXPECT_EQ(covered.count(deed.key), 1u) << "no text covers " << deed.key;
    }
    for (const auto& [source, lines] : texts) {
        const std::set<std::string> keys = keysOf(lines);
        for (const std::string& key : covered) {
            EXPECT_EQ(keys.count(key), 1u) << source << " does not cover " << key;
        }
        // What the game does with a key, a line covering it says.
        for (const Deed& deed : deeds) {
            if (!deed.done) {
                continue;
            }
            std::string said;
            for (const KeyLine& line : lines) {
                if (line.keys.count(deed.key) == 1) {
                    said += line.said + "; ";
                }
            }
            EXPECT_NE(said.find(deed.word), std::string::npos)
                << source << " says of " << deed.key << " \"" << said << "\", without \"" << deed.word
                << "\", though the game does it";
        }
        // A line says nothing that none of its keys does.
        for (const KeyLine& line : lines) {
            std::set<std::string> words;
            for (const Deed& deed : deeds) {
                if (line.keys.count(deed.key) == 1) {
                    words.insert(deed.word);
                }
            }
            for (const std::string& word : words) {
                const bool someKeyDoesIt = std::any_of(deeds.begin(), deeds.end(), [&](const Deed& deed) {
                    return deed.done && deed.word == word && line.keys.count(deed.key) == 1;
                });
                EXPECT_TRUE(someKeyDoesIt || line.said.find(word) == std::string::npos)
                    << source << " says \"" << line.said << "\", with \"" << word
                    << "\", of keys none of which does it in the game";
            }
        }
    }
}

}  // namespace
