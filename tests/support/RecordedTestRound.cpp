/*
 * Stacks the tapped platform, the engine and the game as locals, each using the one before, so
 * they are destroyed in reverse order once the score is known.
 */
#include "support/RecordedTestRound.h"

#include "game/GameLoop.h"
#include "game/GameReset.h"
#include "game/LevelLoading.h"
#include "replay/Playback.h"
#include "replay/TappedPlatform.h"
#include "support/GameTestEnvironment.h"

int16_t RecordTestRound(std::unique_ptr<testplatform::TestPlatform> test, replay::RoundRecorder& recorder,
                        const std::string& playerName, const std::function<void(Game&)>& beforeRound) {
    replay::TappedPlatform platform(std::move(test), recorder);
    Zi3v engine(platform);
    replay::BringUpAtSize(engine, 640, 480, TestHudFont());
    Game game(engine);
    game.ObserveRounds(&recorder);
    recorder.PlayerNamed(playerName);
    LoadLevelObjects(game, true);
    ResetGame(game);
    // The default argument is an empty function, and calling that would throw.
    if (beforeRound) {
        beforeRound(game);
    }
    return RunGame(game);
}
