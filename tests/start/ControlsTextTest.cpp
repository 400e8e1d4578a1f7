// What the game's controls do, found by trying each on the game, against
// what the three texts a player reads say of them: the usage that --help
// prints, the man page and README's table of controls. All three name the
// same controls, and each says of a control what the game does with it and
// nothing that it does not do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/Menu.h"
#include "game/PlayerMovement.h"
#include "game/TextScreen.h"
#include "start/CommandLine.h"
#include "tests/game/GameplayLevel.h"

namespace {

namespace fs = std::filesystem;
using testplatform::Keys;

// The name of a control, as a text writes it, and what the text says.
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

// Under ".SH CONTROLS" up to the next section: each ".TP", the control on
// the macro line after it, then what it does.
Controls ManControls() {
    Controls controls;
    bool inside = false;
    std::string control;
    std::vector<std::string> lines = Lines(FileText(SourceDir() / "packaging" / "tarvex.6.in"));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == ".SH CONTROLS") {
            inside = true;
        } else if (inside && line.rfind(".SH", 0) == 0) {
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

// One frame of walking with the keys held, from (20, 0, 20) looking along
// +z; returns the player afterwards.
Player WalkWith(const platform::KeyboardState& keys) {
    GameTestEnvironment env;
    gameplaytest::LoadMiniLevel(env);
    Game& game = *env.game;
    game.round.FrameTime = 0.1f;
    game.player.Position = {20, 0, 20};
    game.player.Eye = {20, 2.8f, 20};
    env.World().keyboardReads = {keys};
    MovePlayer(game.player, game.weapon, game.round, game.level, game.bot, env.engine, {0, 0, 1});
    return game.player;
}

// The game tried with each control; what each did.
std::set<std::string> DeedsOfTheControls() {
    std::set<std::string> deeds;
    bool walks = true;
    bool turns = false;
    const std::pair<int, Vector3> arrows[] = {{platform::KEY_UP, {0, 0, 1}},
                                              {platform::KEY_DOWN, {0, 0, -1}},
                                              {platform::KEY_LEFT, {-1, 0, 0}},
                                              {platform::KEY_RIGHT, {1, 0, 0}}};
    for (const auto& [key, direction] : arrows) {
        const Player after = WalkWith(Keys({key}));
        const float dx = after.Position.x - 20, dz = after.Position.z - 20;
        walks = walks && dx * direction.x + dz * direction.z > 0.1f;
        turns = turns || after.View.x != 0 || after.View.y != 0;
    }
    if (walks) {
        deeds.insert("arrow keys walk");
    }
    if (turns) {
        deeds.insert("arrow keys turn");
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
        if (game.player.View.x != 0 && game.player.View.y != 0) {
            deeds.insert("mouse looks");
        }
        platform::MouseState button;
        button.buttons[0] = 0x80;
        env.World().mouseReads = {button};
        ProcessMouse(game.player, game.weapon, env.engine);
        if (game.weapon.State == WeaponState::Firing) {
            deeds.insert("left mouse button fires");
        }
    }

    {
        GameTestEnvironment env;
        gameplaytest::LoadMiniLevel(env);
        Game& game = *env.game;
        env.World().keyboardReads = {Keys({platform::KEY_ESCAPE}), Keys({})};
        if (MovePlayer(game.player, game.weapon, game.round, game.level, game.bot, env.engine, {0, 0, 1})) {
            deeds.insert("escape ends a game");
        }
        env.World().heldKeys = Keys({platform::KEY_ESCAPE});
        LimitPasses(env.World(), 20);
        try {
            WaitForEscape(env.engine);
            deeds.insert("escape leaves a screen");
        } catch (const PassesSpent&) {
        }
    }

    {
        // Down, let go, Return: the second item, the highscore, shows.
        GameTestEnvironment env;
        env.directory.Write("Data/Background.bmp", "BM");
        env.World().keyboardReads = {Keys({platform::KEY_DOWN}), Keys({}), Keys({platform::KEY_RETURN})};
        LimitPasses(env.World(), 20);
        try {
            MainMenu(*env.game, "Ann");
        } catch (const PassesSpent&) {
        }
        for (const auto& text : env.World().texts) {
            if (text.text == "HIGHSCORE") {
                deeds.insert("up, down, return choose in the menu");
            }
        }
    }
    return deeds;
}

// For each control the texts name: the words its description must hold,
// or must not, by what the game did.
struct Wording {
    std::string deed;
    std::string word;
};

const std::map<std::string, std::vector<Wording>> WORDINGS = {
    {"arrow keys", {{"arrow keys walk", "walk"}, {"arrow keys turn", "turn"}}},
    {"mouse", {{"mouse looks", "look"}}},
    {"left mouse button", {{"left mouse button fires", "fire"}}},
    {"escape", {{"escape ends a game", "end"}, {"escape leaves a screen", "leave"}}},
    {"up, down, return", {{"up, down, return choose in the menu", "menu"}}},
};

TEST(ControlsTextTest, HelpManPageAndReadmeSayWhatEachControlDoes) {
    const std::set<std::string> deeds = DeedsOfTheControls();
    // The game does what the texts are held to: else the texts would be
    // judged against a broken game.
    for (const char* deed :
         {"arrow keys walk", "mouse looks", "left mouse button fires", "escape ends a game",
          "escape leaves a screen", "up, down, return choose in the menu"}) {
        EXPECT_EQ(deeds.count(deed), 1u) << "the game did not: " << deed;
    }

    const std::map<std::string, Controls> texts = {
        {"--help", HelpControls()}, {"the man page", ManControls()}, {"README.md", ReadmeControls()}};
    for (const auto& [source, controls] : texts) {
        ASSERT_FALSE(controls.empty()) << source << " names no controls";
    }
    // The same controls everywhere, the game's pad or anything else a text
    // lists included.
    std::set<std::string> named;
    for (const auto& [source, controls] : texts) {
        for (const auto& [control, said] : controls) {
            named.insert(control);
        }
    }
    for (const auto& [source, controls] : texts) {
        for (const std::string& control : named) {
            EXPECT_EQ(controls.count(control), 1u)
                << source << " does not name the control \"" << control << "\"";
        }
    }
    for (const auto& [control, wordings] : WORDINGS) {
        EXPECT_EQ(named.count(control), 1u) << "no text names \"" << control << "\"";
    }

    for (const auto& [source, controls] : texts) {
        for (const auto& [control, said] : controls) {
            const auto wordings = WORDINGS.find(control);
            if (wordings == WORDINGS.end()) {
                continue;
            }
            for (const Wording& wording : wordings->second) {
                const bool does = deeds.count(wording.deed) == 1;
                const bool says = said.find(wording.word) != std::string::npos;
                if (does) {
                    EXPECT_TRUE(says) << source << " says of " << control << " \"" << said << "\", without \""
                                      << wording.word << "\", though the game: " << wording.deed;
                } else {
                    EXPECT_FALSE(says) << source << " says of " << control << " \"" << said << "\", with \""
                                       << wording.word << "\", but the game never: " << wording.deed;
                }
            }
        }
    }
}

}  // namespace
