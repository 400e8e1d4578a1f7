// What each control of a gamepad does, asked of the folding the real
// backend applies, against what the three texts a player reads say of the
// pad: --help, the man page and README's table. All three name the same
// controls, say of each what it does in a round and outside one, and say
// of no control what none of the controls on its line does.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/PadFolding.h"
#include "support/ControlsTexts.h"

namespace {

using namespace sdlplatform;
using namespace controlstexts;

// The pad's controls that the game reads, as the texts name them.
const std::set<std::string> PAD_CONTROLS = {"left stick", "d-pad", "right stick", "right trigger",
                                            "a",          "b",     "start",       "back"};

// A deed and the words a text may use for it.
struct Deed {
    std::vector<std::string> words;
    bool done;
};

PadControls Held(PadControl control) {
    PadControls held;
    held.set(static_cast<size_t>(control));
    return held;
}

std::vector<Deed> DeedsOf(const std::string& name) {
    PadControls held;
    bool looks = false;
    if (name == "a") {
        held = Held(PadControl::A);
    } else if (name == "b") {
        held = Held(PadControl::B);
    } else if (name == "start") {
        held = Held(PadControl::Start);
    } else if (name == "back") {
        held = Held(PadControl::Back);
    } else if (name == "right trigger") {
        held = Held(PadControl::Trigger);
    } else if (name == "d-pad") {
        held = Held(PadControl::Up);
    } else if (name == "left stick") {
        held = StickArrows(0, -32767);
    } else if (name == "right stick") {
        looks = LookRateOf(32767, 0).x > 0.0f;
    } else {
        ADD_FAILURE() << "a text names a pad control the game does not read: " << name;
    }
    const PadOutputs round = OutputsOf(held, true);
    const PadOutputs outside = OutputsOf(held, false);
    return {{{"walk"}, round.keys.test(platform::KEY_UP)},
            {{"look"}, looks},
            {{"fire"}, round.fire},
            {{"end"}, round.keys.test(platform::KEY_ESCAPE)},
            {{"nothing"}, !looks && !round.fire && round.keys.none()},
            {{"choose", "return"}, outside.keys.test(platform::KEY_RETURN)},
            {{"leave", "escape"}, outside.keys.test(platform::KEY_ESCAPE)}};
}

bool Says(const std::string& said, const Deed& deed) {
    return std::any_of(deed.words.begin(), deed.words.end(),
                       [&](const std::string& word) { return said.find(word) != std::string::npos; });
}

TEST(PadControlsText, HelpManPageAndReadmeSayWhatEachPadControlDoes) {
    for (const auto& [source, controls] : AllTexts(Part::Gamepad)) {
        SCOPED_TRACE(source);
        std::set<std::string> named;
        for (const ControlLine& line : ControlLines(controls)) {
            named.insert(line.names.begin(), line.names.end());
            std::vector<std::vector<Deed>> deeds;
            for (const std::string& name : line.names) {
                deeds.push_back(DeedsOf(name));
            }
            for (size_t kind = 0; kind < deeds.front().size(); ++kind) {
                const Deed& first = deeds.front()[kind];
                const bool anyDoes = std::any_of(deeds.begin(), deeds.end(),
                                                 [&](const std::vector<Deed>& of) { return of[kind].done; });
                if (anyDoes) {
                    EXPECT_TRUE(Says(line.said, first))
                        << "\"" << line.said << "\" leaves out \"" << first.words.front() << "\"";
                } else {
                    EXPECT_FALSE(Says(line.said, first))
                        << "\"" << line.said << "\" says \"" << first.words.front()
                        << "\", which none of them does";
                }
            }
        }
        EXPECT_EQ(named, PAD_CONTROLS);
    }
}

}  // namespace
