// The shot and the frag are felt on a pad: the game asks the input service
// for a rumble where the weapon fires and where the bot is fragged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeaponFixture.h"

namespace {

const std::string SHOT_RUMBLE = "Input.Rumble(0.35,80)";
const std::string FRAG_RUMBLE = "Input.Rumble(1,450)";

// Firing along +z at a walking bot ten units ahead.
class PadRumbleTest : public gameplaytest::WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        HoldReadyWeapon();
        game.weapon.State = WeaponState::Firing;
        game.bot.Position = {20, 0, 30};
        game.bot.State = BotState::Walking;
    }

    std::vector<std::string> RumblesOfOneFrame() {
        env.World().calls.clear();
        Update();
        std::vector<std::string> rumbles;
        for (const std::string& call : env.World().calls) {
            if (call.rfind("Input.Rumble", 0) == 0) {
                rumbles.push_back(call);
            }
        }
        return rumbles;
    }
};

TEST_F(PadRumbleTest, EveryFiringFrameBuzzesAndTheFragShakesHardAfterIt) {
    EXPECT_EQ(RumblesOfOneFrame(), std::vector<std::string>{SHOT_RUMBLE});
    game.bot.HitTime = 0.45f;
    EXPECT_EQ(RumblesOfOneFrame(), (std::vector<std::string>{SHOT_RUMBLE, FRAG_RUMBLE}));
    // The dying bot cannot be fragged again.
    EXPECT_EQ(RumblesOfOneFrame(), std::vector<std::string>{SHOT_RUMBLE});
}

TEST_F(PadRumbleTest, NothingIsFeltWithoutAWholeBulletOrWhileTheWeaponOnlyWaits) {
    game.weapon.BulletsLeft = 0.5f;
    EXPECT_TRUE(RumblesOfOneFrame().empty());
    HoldReadyWeapon();
    EXPECT_TRUE(RumblesOfOneFrame().empty());
}

}  // namespace
