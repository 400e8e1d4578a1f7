/*
 * Checks that a failure planned in a TestWorld which never fires is reported when that world is
 * destroyed, so a misspelt call name can't go unnoticed. The fixture swaps in a reporter that
 * collects the names in a shared list, and the tests read that list after the world's scope has
 * closed. The last test leaves the installed reporter in place and expects it to fail the running
 * test.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/test/TestPlatform.h"

namespace {

// Lives at file scope because Record is a free function with no fixture to write to; SetUp empties
// it so that names don't carry over between tests.
std::vector<std::string> reported;

void Record(const std::vector<std::string>& names) {
    reported.insert(reported.end(), names.begin(), names.end());
}

// Records what a world reports while the test runs, and puts the test
// reporter back afterwards.
class PlannedFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        reported.clear();
        previous = testplatform::ReportUnfiredFailures(Record);
    }
    void TearDown() override { testplatform::ReportUnfiredFailures(previous); }

    testplatform::UnfiredFailureReporter previous = nullptr;
};

TEST_F(PlannedFailureTest, AFailurePlannedUnderANameThatNeverComesIsReported) {
    {
        // The inner scope matters: the report comes as the world is destroyed, so reported is
        // checked only after the closing brace.
        testplatform::TestWorld world;
        world.failures["Surface.DrawTxet"] = 1;
        world.failures["Surface.Flip"] = -1;
        world.Enter("Surface.DrawText");
        EXPECT_THROW(world.Enter("Surface.Flip"), platform::PlatformError);
        EXPECT_EQ(world.UnfiredFailures(), std::vector<std::string>{"Surface.DrawTxet"});
    }
    EXPECT_EQ(reported, std::vector<std::string>{"Surface.DrawTxet"});
}

TEST_F(PlannedFailureTest, FailuresThatFiredOrWereNeverPlannedAreNotReported) {
    {
        testplatform::TestWorld world;
        world.failures["Surface.Flip"] = 2;
        // A count of 0 plans nothing, so it isn't reported although no Renderer.Clear call comes.
        // The count of 2 above counts as fired after a single throwing call.
        world.failures["Renderer.Clear"] = 0;
        EXPECT_THROW(world.Enter("Surface.Flip"), platform::PlatformError);
    }
    EXPECT_TRUE(reported.empty());
}

// The reporter the unit tests install (tests/support/PlannedFailures.cpp).
TEST(PlannedFailureReport, FailsTheRunningTest) {
    // The world is created and destroyed inside the macro's statement, since the failure has to be
    // raised there to be caught.
    EXPECT_NONFATAL_FAILURE(
        {
            testplatform::TestWorld world;
            world.failures["Surface.DrawTxet"] = 1;
        },
        "a failure was planned for Surface.DrawTxet, but no call of that name came");
}

}  // namespace
