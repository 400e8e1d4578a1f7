// Which light slots shade a draw: a table of slot rows and caps.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/platform/LightSelection.h"

namespace {

using platform::LightSlotState;
using platform::MAX_SHADING_LIGHTS;

// One character a slot, slot 0 first: 'P' enabled and pinned, 'p' pinned
// but off, 'f' enabled (a flash), '.' off.
std::vector<LightSlotState> Slots(const std::string& row) {
    std::vector<LightSlotState> slots;
    for (const char c : row) {
        slots.push_back(LightSlotState{c == 'P' || c == 'f', c == 'P' || c == 'p'});
    }
    return slots;
}

std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> range(static_cast<size_t>(last - first + 1));
    std::iota(range.begin(), range.end(), first);
    return range;
}

std::vector<int32_t> Joined(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int32_t> Shading(const std::string& row, int32_t cap) {
    const std::vector<LightSlotState> slots = Slots(row);
    const platform::ShadingLights chosen = platform::SelectShadingLights(slots, cap);
    return std::vector<int32_t>(chosen.begin(), chosen.end());
}

struct SelectionCase {
    const char* name;
    std::string slots;
    int32_t cap;
    std::vector<int32_t> shading;
};

TEST(LightSelectionTest, PinsAlwaysThenTheNewestFlashesInTheRoomLeft) {
    const std::vector<SelectionCase> cases = {
        {"nothing enabled", "p..p", 4, {}},
        {"below the cap every enabled slot", "PPf.f", 8, {0, 1, 2, 4}},
        {"disabled slots take no room, pinned or not", "pp.f.ff", 2, {5, 6}},
        {"newest flashes first", "ffffff", 3, {3, 4, 5}},
        {"pins kept whatever their age", "PPPPPffffffff", 6, {0, 1, 2, 3, 4, 12}},
        {"pins between the flashes", "fPfPff", 4, {1, 3, 4, 5}},
        {"the cap reached by pins alone", "PPPf", 3, {0, 1, 2}},
        {"more pins than room: the lowest", "PfPPPf", 2, {0, 2}},
        {"no room at all", "PPf", 0, {}},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shading(c.slots, c.cap), c.shading);
    }
}

TEST(LightSelectionTest, ALongSessionKeepsTheLevelsFiveAndTheNewestFlashes) {
    // The level's five lights, then the flashes of 200 games, all left on.
    const std::string session = std::string(5, 'P') + std::string(200, 'f');
    EXPECT_EQ(Shading(session, MAX_SHADING_LIGHTS), Joined(Range(0, 4), Range(146, 204)));
    // With the current flash the only one on, the stale ones switched off.
    const std::string tidy = std::string(5, 'P') + std::string(199, '.') + "f";
    EXPECT_EQ(Shading(tidy, MAX_SHADING_LIGHTS), Joined(Range(0, 4), {204}));
}

TEST(LightSelectionTest, NoCapAboveWhatADrawTakes) {
    EXPECT_EQ(Shading(std::string(100, 'f'), 1000), Range(36, 99));
    EXPECT_EQ(Shading(std::string(100, 'P'), 1000), Range(0, 63));
}

}  // namespace
