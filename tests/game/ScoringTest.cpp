/*
 * Checks how a firing frame turns into score, hit time and messages. The tests work at three
 * levels: whole frames run through Update, the ray alone through TraceShotStep and TraceShot, and
 * ApplyShot fed with outcomes built by hand. The trace reports the windows passed and whether the
 * bot was hit, and ApplyShot then changes the round and the bot. Unless a test sets FrameTime, the
 * expected values rest on a step of 0.1 seconds, so a frame of fire costs 1 point and a hit adds
 * 0.1 to HitTime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "game/ShotEffects.h"
#include "game/ShotRay.h"

namespace {

using gameplaytest::WeaponFixture;

// Firing along +z at a bot ten units ahead.
class ScoringTest : public WeaponFixture {
protected:
    // The base setup has to run first, since the lines after it replace parts of the state it
    // builds. Elapsed is 20 so that the window bonus, which ends at ten seconds, stays out of any
    // test that doesn't set an earlier time.
    void SetUp() override {
        WeaponFixture::SetUp();
        HoldReadyWeapon();
        game.weapon.State = WeaponState::Firing;
        game.round.Score = 10;
        game.bot.Position = {20, 0, 30};
        game.round.Elapsed = 20;
    }

    // Stands at the west end, where a shot along +z passes both windows.
    void StandBehindTheWindows() {
        game.player.Eye = {3.5f, 2.8f, 8};
        game.bot.Position = {40, 0, 40};
    }
};

struct FragCase {
    // Becomes the end of the gtest case name, so it must be unique within the suite and made of
    // letters and digits.
    const char* name;
    BotState botState;
    float points;
    const char* message;
};

// Takes WithParamInterface and not TestWithParam, because the fixture already brings in
// testing::Test and a second copy of that base would be ambiguous.
class FragTest : public ScoringTest, public ::testing::WithParamInterface<FragCase> {};

TEST_P(FragTest, HalfASecondOfHitsFragsTheBot) {
    const FragCase& c = GetParam();
    game.bot.State = c.botState;
    // One more frame of hits gives 0.45 + 0.1 = 0.55, just past the half second a frag needs.
    game.bot.HitTime = 0.45f;
    game.bot.Timer = 1.3f;
    // The timers and the hidden message start at values the frag must overwrite, so a missing
    // reset would show.
    game.round.MessageTimer = 5;
    game.round.MessageVisible = false;
    Update();
    EXPECT_FLOAT_EQ(game.bot.HitTime, 0.55f);
    // Both the frame's drain and the frag count: a standing bot gives 10 - 1 + 150 = 159, the
    // others 10 - 1 + 100 = 109.
    EXPECT_FLOAT_EQ(game.round.Score, 10 - 1 + c.points);
    EXPECT_EQ(game.round.MessageText, c.message);
    EXPECT_TRUE(game.round.MessageVisible);
    EXPECT_EQ(game.round.MessageTimer, 0.0f);
    EXPECT_EQ(game.bot.State, BotState::Dying);
    EXPECT_EQ(game.bot.Timer, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    BotStates, FragTest,
    ::testing::Values(FragCase{"Standing", BotState::Standing, 150, "BOT FAST FRAG: + 150"},
                      FragCase{"Turning", BotState::Turning, 100, "BOT FRAG: + 100"},
                      FragCase{"Walking", BotState::Walking, 100, "BOT FRAG: + 100"}),
    [](const ::testing::TestParamInfo<FragCase>& info) { return std::string(info.param.name); });

TEST_F(ScoringTest, HitTimeAddsUpOverBurstsAndMisses) {
    // 0.125 is exact in binary, so the sums can be compared with EXPECT_EQ and the half-second
    // limit is met exactly, without rounding error.
    game.round.FrameTime = 0.125f;
    game.bot.State = BotState::Walking;
    for (int frame = 0; frame < 3; ++frame) {
        Update();
    }
    // A frame with the button up must leave the total alone, just like the miss after it: it is
    // still 3 * 0.125 = 0.375.
    Mouse(false);
    Update();
    Mouse(true);
    Update({1, 0, 0});  // the ray misses: nothing is taken back
    EXPECT_EQ(game.bot.HitTime, 0.375f);
    Update();
    EXPECT_EQ(game.bot.HitTime, 0.5f);
    // Exactly 0.5 is not enough. The frag needs more, and the next frame brings the total to
    // 0.625.
    EXPECT_EQ(game.bot.State, BotState::Walking);
    Update();
    EXPECT_EQ(game.bot.State, BotState::Dying);
    EXPECT_EQ(game.round.MessageText, "BOT FRAG: + 100");
}

// The frame whose drain empties the weapon still traces its shot: with
// the bot on the ray and close to half a second of hits, that shot frags
// it. The drain of that frame is not charged.
TEST_F(ScoringTest, TheShotThatEmptiesTheWeaponStillHits) {
    // Less than one frame's drain, so the count must stop at 0 and not go below it.
    game.weapon.BulletsLeft = 1.5f;
    game.bot.State = BotState::Standing;
    game.bot.HitTime = 0.45f;
    Update();
    EXPECT_EQ(game.weapon.State, WeaponState::Lowering);
    EXPECT_EQ(game.weapon.BulletsLeft, 0.0f);
    EXPECT_FLOAT_EQ(game.bot.HitTime, 0.55f);
    EXPECT_EQ(game.bot.State, BotState::Dying);
    EXPECT_EQ(game.round.MessageText, "BOT FAST FRAG: + 150");
    EXPECT_FLOAT_EQ(game.round.Score, 10 + 150);
}

struct DownedBotCase {
    const char* name;
    BotState botState;
};

class DownedBotTest : public ScoringTest, public ::testing::WithParamInterface<DownedBotCase> {};

TEST_P(DownedBotTest, NoRayIsTracedAtAFallenBot) {
    StandBehindTheWindows();
    // Moves the bot back onto the firing line, past window A, so a traced ray would both hit it
    // and mark a window.
    game.bot.Position = {3.5f, 0, 30};
    game.bot.State = GetParam().botState;
    game.round.Elapsed = 3;
    Update();
    EXPECT_EQ(game.bot.HitTime, 0.0f);
    EXPECT_FALSE(game.round.WindowPassed[0]);
    EXPECT_FALSE(game.round.WindowPassed[1]);
    // Firing still costs its point, 10 - 1 = 9, although no ray is traced.
    EXPECT_FLOAT_EQ(game.round.Score, 9);
}

INSTANTIATE_TEST_SUITE_P(BotStates, DownedBotTest,
                         ::testing::Values(DownedBotCase{"Dying", BotState::Dying},
                                           DownedBotCase{"Dead", BotState::Dead}),
                         [](const ::testing::TestParamInfo<DownedBotCase>& info) {
                             return std::string(info.param.name);
                         });

struct WindowCase {
    const char* name;
    float elapsed;
    float bonus;
};

class WindowBonusTest : public ScoringTest, public ::testing::WithParamInterface<WindowCase> {};

// The deadline is strict: 9.9 seconds pays and exactly 10 does not. The flags are set in both
// cases, so passing a window is recorded apart from being paid for it.
TEST_P(WindowBonusTest, BothWindowsInOneRayBeforeTenSeconds) {
    StandBehindTheWindows();
    game.round.Elapsed = GetParam().elapsed;
    Update();
    EXPECT_TRUE(game.round.WindowPassed[0]);
    EXPECT_TRUE(game.round.WindowPassed[1]);
    EXPECT_FLOAT_EQ(game.round.Score, 9 + GetParam().bonus);
    // The message must appear exactly when the bonus is paid, so one comparison covers both cases.
    EXPECT_EQ(game.round.MessageText == "WINDOW SPECIAL: + 100", GetParam().bonus > 0);
    // Only once per game.
    Update();
    EXPECT_FLOAT_EQ(game.round.Score, 8 + GetParam().bonus);
}

INSTANTIATE_TEST_SUITE_P(Deadline, WindowBonusTest,
                         ::testing::Values(WindowCase{"Early", 9.9f, 100}, WindowCase{"AtTenSeconds", 10, 0}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.name);
                         });

// The bonus is decided in the frame that completes the pair. Window A is passed at 4 seconds but B
// only at 11, and the third ray adds no new window, so the score just loses a point per frame: 10
// - 3 = 7.
TEST_F(ScoringTest, SecondWindowAfterTheDeadlineNeverPays) {
    StandBehindTheWindows();
    // A block between the windows stops the first ray after window A.
    game.level.Obstacles = {{3.5f, 0, 30}};
    game.round.Elapsed = 4;
    Update();
    ASSERT_TRUE(game.round.WindowPassed[0]);
    ASSERT_FALSE(game.round.WindowPassed[1]);
    game.level.Obstacles.clear();
    game.round.Elapsed = 11;
    Update();
    EXPECT_TRUE(game.round.WindowPassed[1]);
    game.round.Elapsed = 5;  // not even a later early frame could pay now
    Update();
    EXPECT_FLOAT_EQ(game.round.Score, 7);
}

struct RayPointCase {
    const char* name;
    Vector3 point;
    ShotResult result;
};

class TraceShotStepTest : public ScoringTest, public ::testing::WithParamInterface<RayPointCase> {};

// With 0.4 passed in and the obstacle at x 40, 40.3 is inside, while 40.4 lies on the edge and
// lets the ray go on.
TEST_P(TraceShotStepTest, ClassifiesOnePoint) {
    game.level.Obstacles = {{40, 0, 40}};
    EXPECT_EQ(TraceShotStep({game.level, game.bot}, GetParam().point, 0.4f), GetParam().result);
}

// The order of the checks shows in the two points below the floor: inside the bot it is a hit,
// elsewhere the ray stops, so the bot is tested before the level's bounds.
INSTANTIATE_TEST_SUITE_P(
    Points, TraceShotStepTest,
    ::testing::Values(RayPointCase{"FreeAir", {20, 1, 20}, ShotResult::GoesOn},
                      RayPointCase{"BotBelowHitHeight", {20.3f, 2.9f, 30}, ShotResult::HitBot},
                      RayPointCase{"BelowTheFloorInsideTheBotStillHits", {20, -1, 30}, ShotResult::HitBot},
                      RayPointCase{"AboveTheBotLeavesTheLevel", {20, 3.5f, 30}, ShotResult::Stopped},
                      RayPointCase{"BelowTheFloorElsewhere", {10, -0.1f, 30}, ShotResult::Stopped},
                      RayPointCase{"PastTheWestBound", {-0.1f, 1, 30}, ShotResult::Stopped},
                      RayPointCase{"InsideAnObstacle", {40.3f, 1, 40}, ShotResult::Stopped},
                      RayPointCase{"OnAnObstacleEdge", {40.4f, 1, 40}, ShotResult::GoesOn}),
    [](const ::testing::TestParamInfo<RayPointCase>& info) { return std::string(info.param.name); });

// The ray runs at y -1, below the floor, so it stops at once, yet window A is still reported.
// Windows must therefore be marked before the point is allowed to end the ray.
TEST_F(ScoringTest, WindowIsMarkedEvenByAPointThatStopsTheRay) {
    const ShotOutcome shot = TraceShot({game.level, game.bot}, {3.5f, -1, 12.5f}, gameplaytest::LOOK_ALONG_Z);
    EXPECT_FALSE(shot.hitBot);
    EXPECT_EQ(shot.windowsPassed, (WindowFlags{true, false}));
}

struct RayCase {
    const char* name;
    Vector3 eye;
    Vector3 bot;
    std::vector<Vector3> obstacles;
    bool hitBot;
    WindowFlags windows;
};

class ShotOutcomeTest : public ScoringTest, public ::testing::WithParamInterface<RayCase> {};

// Rays along +z on the level's window line, x 3.5: the outcome names the
// windows passed before the ray ended and whether it ended on the bot,
// and the round and the bot are left as they were.
TEST_P(ShotOutcomeTest, TellsTheWindowsPassedAndWhetherTheRayEndedOnTheBot) {
    const RayCase& c = GetParam();
    game.bot.Position = c.bot;
    game.level.Obstacles = c.obstacles;
    // Early enough for the bonus, so a trace that paid it by itself would show up in the score
    // below.
    game.round.Elapsed = 3;
    const ShotOutcome shot = TraceShot({game.level, game.bot}, c.eye, gameplaytest::LOOK_ALONG_Z);
    EXPECT_EQ(shot.hitBot, c.hitBot);
    EXPECT_EQ(shot.windowsPassed, c.windows);
    EXPECT_EQ(game.round.WindowPassed, (WindowFlags{false, false}));
    EXPECT_EQ(game.round.Score, 10.0f);
    EXPECT_EQ(game.bot.HitTime, 0.0f);
}

// Window A lies between z 10 and 30 and window B between 30 and 62, so the place of the bot or
// block decides which flags are set. The last ray runs at x 4.5, which is the windows' edge and
// counts as outside.
INSTANTIATE_TEST_SUITE_P(
    Rays, ShotOutcomeTest,
    ::testing::Values(
        RayCase{"ThroughBothWindowsOntoTheBot", {3.5f, 2.8f, 8}, {3.5f, 0, 62}, {}, true, {true, true}},
        RayCase{
            "StoppedBetweenTheWindows", {3.5f, 2.8f, 8}, {40, 0, 40}, {{3.5f, 0, 30}}, false, {true, false}},
        RayCase{"OntoTheBotBeforeAnyWindow", {3.5f, 2.8f, 8}, {3.5f, 0, 10}, {}, true, {false, false}},
        RayCase{"AlongTheWindowsEdgeIsOutside", {4.5f, 2.8f, 8}, {40, 0, 40}, {}, false, {false, false}}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

// Score and hit time are given before and after the call. An unchanged "before" in message means
// that no bonus or frag was announced.
struct ApplyCase {
    const char* name;
    WeaponOutcome outcome;
    float score;
    float hitTime;
    float expectedScore;
    float expectedHitTime;
    const char* message;
    BotState bot;
};

class ApplyShotTest : public ScoringTest, public ::testing::WithParamInterface<ApplyCase> {};

// The frame applies what the weapon's step returned: the drain first, then
// the windows, then the hit, each message replacing the one before.
TEST_P(ApplyShotTest, CostThenWindowsThenHit) {
    const ApplyCase& c = GetParam();
    game.round.Elapsed = 3;
    game.round.Score = c.score;
    game.round.MessageText = "before";
    game.bot.State = BotState::Standing;
    game.bot.HitTime = c.hitTime;
    ApplyShot(c.outcome, game.round, game.bot);
    EXPECT_FLOAT_EQ(game.round.Score, c.expectedScore);
    EXPECT_FLOAT_EQ(game.bot.HitTime, c.expectedHitTime);
    EXPECT_EQ(game.round.MessageText, c.message);
    EXPECT_EQ(game.bot.State, c.bot);
    EXPECT_EQ(game.round.WindowPassed, c.outcome.shot.windowsPassed);
}

// Builds an outcome with just the parts ApplyShot is tested on; the other members keep their
// defaults.
WeaponOutcome Fired(bool drainsScore, bool hitBot, WindowFlags windows) {
    WeaponOutcome outcome;
    outcome.drainsScore = drainsScore;
    outcome.shot = {hitBot, windows};
    return outcome;
}

// The first case fixes the order. The drain takes 0.5 - 1 and is held at 0, then 100 and 150 make
// 250; draining last would give 249.5. Its message is the frag's because the hit comes after the
// windows. In the third case drainsScore is false, so the score stays 5 while the hit still adds
// 0.1.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ApplyShotTest,
    ::testing::Values(ApplyCase{"DrainStopsAtZeroBeforeTheBonusAndTheFragAdd",
                                Fired(true, true, {true, true}), 0.5f, 0.45f, 250, 0.55f,
                                "BOT FAST FRAG: + 150", BotState::Dying},
                      ApplyCase{"NothingFiredChangesNothing", WeaponOutcome{}, 5, 0.45f, 5, 0.45f, "before",
                                BotState::Standing},
                      ApplyCase{"TheLastShotIsFreeButStillHits", Fired(false, true, {false, false}), 5, 0, 5,
                                0.1f, "before", BotState::Standing},
                      ApplyCase{"OneWindowAloneAddsNothing", Fired(true, false, {true, false}), 5, 0, 4, 0,
                                "before", BotState::Standing}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

}  // namespace
