#pragma once
// One round played on the in-memory platform under a recorder, as the game
// plays it after the start screen: the devices brought up at 640 x 480, the
// level loaded and reset, the round run to its end.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/test/TestPlatform.h"
#include "game/Game.h"
#include "replay/RoundRecorder.h"

// `beforeRound` runs on the game between its reset and the round. Returns
// the round's score.
int16_t RecordTestRound(std::unique_ptr<testplatform::TestPlatform> test, replay::RoundRecorder& recorder,
                        const std::string& playerName, const std::function<void(Game&)>& beforeRound = {});
