// What the game's controls do, found by trying each on the game, against
// what the three texts a player reads say of them: the usage that --help
// prints, the man page and README's table of controls. The texts may group
// the keys as they like ("arrow keys", "Up, Down"), but all three cover the
// same keys, in a game and in the menu, and each says of a key what the
// game does with it and nothing that it does not do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "support/ControlsTexts.h"
#include "tests/game/GameplayLevel.h"

namespace {

using testplatform::Keys;
using namespace controlstexts;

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

    std::map<std::string, std::vector<KeyLine>> texts;
    for (const auto& [source, controls] : AllTexts(Part::KeysAndMouse)) {
        texts[source] = KeyLines(controls);
    }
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
