// The world line under the highscore table: every stage in words, places
// as English ordinals, and never wider than the smallest screen.
#include <gtest/gtest.h>

#include "online/WorldStanding.h"

namespace {

using online::WorldStanding;
using Stage = WorldStanding::Stage;

TEST(WorldStanding, EachStageReadsAsALineThatFits) {
    struct Case {
        WorldStanding standing;
        const char* line;
    };
    const std::string longReason = "recorded with other game content: Data/Startup.dat differs";
    const std::vector<Case> cases = {
        {{Stage::Sending, 0, 0, "", ""}, "World: sending…"},
        {{Stage::OnTable, 12, 340, "ranked", ""}, "World: 12th of 340 (ranked)"},
        {{Stage::OnTable, 1, 1, "all", ""}, "World: 1st of 1 (all)"},
        {{Stage::OnTable, 22, 1000, "all", ""}, "World: 22nd of 1000 (all)"},
        {{Stage::OnTable, 113, 2000, "all", ""}, "World: 113th of 2000 (all)"},
        {{Stage::OnTable, 103, 2000, "all", ""}, "World: 103rd of 2000 (all)"},
        {{Stage::OnTable, 11, 20, "all", ""}, "World: 11th of 20 (all)"},
        {{Stage::NotSent, 0, 0, "", "no answer, it waits"}, "World: not sent: no answer, it waits"},
        {{Stage::Rejected, 0, 0, "", longReason}, "World: rejected: recorded with other game c…"},
        {{Stage::Rejected, 0, 0, "", "ééééééééééééééééééééééééééééééééééééé"},
         "World: rejected: éééééééééééééééééééééééééé…"},
        // Exactly as long as a line may be: nothing cut.
        {{Stage::NotSent, 0, 0, "", "abcdefghijklmnopqrstuvwxyz0"},
         "World: not sent: abcdefghijklmnopqrstuvwxyz0"},
        {{Stage::NoVerdictYet, 0, 0, "", ""}, "World: sent, no verdict yet"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(online::WorldLine(c.standing), c.line);
    }
}

}  // namespace
