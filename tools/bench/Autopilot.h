#pragma once
// A player that needs no script file: it reads the game's state each frame
// and walks to the weapon pickup, turns towards the bot, walks up to it and
// fires whenever the crosshair is on it. With the stepped clock and a seeded
// random source every run of the same game goes exactly the same way.
#include "ScriptedPlatform.h"
#include "game/Game.h"

namespace bench {

class Autopilot : public Pilot {
public:
    explicit Autopilot(const Game& game);

    void ReadKeys(platform::KeyboardState& keys) override;
    void ReadMouse(platform::MouseState& mouse) override;

private:
    // Signed yaw from the current view to the bot, in the game's sense of
    // yaw (ViewAngles.y).
    float YawToBot() const;
    Vector3 WalkTarget(bool& walk) const;

    const Game& game;
    // +1 when a larger yaw turns the view towards +x, else -1.
    float yawSense = 1.0f;
};

}  // namespace bench
