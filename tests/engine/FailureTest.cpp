// Every failure notes its cause for the message box that follows, the first
// one since the cause was last cleared stays, and the engine clears it once
// the box has been shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Zi3v.h"
#include "engine/platform/test/TestPlatform.h"
#include "files/ItemReader.h"

namespace {

struct ErrorKind {
    const char* name;
    std::function<void(const std::string& cause)> raise;
};

class FailureCauseTest : public ::testing::TestWithParam<ErrorKind> {
protected:
    void SetUp() override { platform::ClearFailureCause(); }
    void TearDown() override { platform::ClearFailureCause(); }
};

TEST_P(FailureCauseTest, TheFirstCauseRaisedStaysUntilCleared) {
    const auto& raise = GetParam().raise;
    EXPECT_FALSE(SkipOnFailure([&] { raise("first cause"); }));
    EXPECT_FALSE(SkipOnFailure([&] { raise("second cause"); }));
    EXPECT_EQ(platform::FailureCause(), "first cause");
    try {
        raise("its own cause");
        FAIL() << "nothing was raised";
    } catch (const TarvexError& error) {
        EXPECT_EQ(error.cause(), "its own cause");
    }
    platform::ClearFailureCause();
    EXPECT_FALSE(SkipOnFailure([&] { raise("after clearing"); }));
    EXPECT_EQ(platform::FailureCause(), "after clearing");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureCauseTest,
    ::testing::Values(ErrorKind{"Platform",
                                [](const std::string& cause) { throw platform::PlatformError(cause); }},
                      ErrorKind{"Content", [](const std::string& cause) { throw ContentError(cause); }},
                      ErrorKind{"ItemRead", [](const std::string& cause) { throw ItemReadError(cause); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkipOnFailure, AFalseResultFailsAndEndingTheProgramIsNeverSkipped) {
    EXPECT_TRUE(SkipOnFailure([] { return true; }));
    EXPECT_FALSE(SkipOnFailure([] { return false; }));
    EXPECT_TRUE(SkipOnFailure([] {}));
    EXPECT_THROW(SkipOnFailure([] { throw ProgramEnded{3}; }), ProgramEnded);
}

// The backends only read the cause beside the box; the engine clears it, so
// a later box does not repeat an old cause.
TEST(MessageBoxCause, TheEngineClearsTheCauseOnceTheBoxIsShown) {
    testplatform::TestPlatform platform;
    Zi3v engine(platform);
    platform::ClearFailureCause();
    SkipOnFailure([] { throw ContentError("the weapon has no light"); });

    engine.ShowMessage("Something went wrong.", platform::MessageIcon::Information);
    EXPECT_EQ(platform::FailureCause(), "");
    EXPECT_THROW(engine.FatalError("The end."), ProgramEnded);

    ASSERT_EQ(platform.world.messageBoxes.size(), 2u);
    EXPECT_EQ(platform.world.messageBoxes[0].cause, "the weapon has no light");
    EXPECT_EQ(platform.world.messageBoxes[0].title, "Tarvex");
    EXPECT_EQ(platform.world.messageBoxes[1].cause, "");
    EXPECT_EQ(platform.world.messageBoxes[1].icon, platform::MessageIcon::Error);
}

}  // namespace
