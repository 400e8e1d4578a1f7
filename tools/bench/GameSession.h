#pragma once
// The real program at one resolution: brought up the way the
// start screen does it, then whole games played by the autopilot on the
// stepped clock, each timed frame by frame.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "DrawRecorder.h"
#include "ScriptedPlatform.h"
#include "engine/Zi3v.h"
#include "game/Game.h"
#include "replay/RoundRecorder.h"

namespace bench {

struct GameRun {
    // LoadLevelObjects and ResetGame together, on the wall clock and in
    // processor time of this thread (which a busy machine does not inflate).
    double loadMs = 0.0;
    double loadCpuMs = 0.0;
    // Frames 1 to N, each from one ProcessEvents to the next with the GPU
    // finished.
    std::vector<double> frameMs;
    // Calls of operator new during frames 2 to N.
    uint64_t allocations = 0;
    int32_t decalVertices = 0;
    int32_t decalVerticesAtEnd = 0;
    int16_t score = 0;
    int frags = 0;
};

class GameSession {
public:
    // With `recordInto` every game is recorded as the program records its
    // rounds, into recordInto/Replays.
    GameSession(const std::string& programDirectory, int16_t width, int16_t height,
                const std::string& recordInto = "");
    ~GameSession();

    // One game of `frames` measured frames with `decals` blood decals laid
    // before it starts. Frames whose number is a multiple of recordEvery go
    // to `recorded` (0: none). betweenFrames, if set, runs after each of the
    // measured frames, outside their time: other work timed under the same
    // load of the machine as the game's frames.
    GameRun Play(int frames, int decals, int recordEvery, std::vector<RecordedFrame>* recorded,
                 const std::function<void()>& betweenFrames = nullptr);
    // The flashes of `count` earlier games left enabled, as a game that
    // ends mid-burst leaves its flash: the held weapon's light at points
    // spread over the level. They stay until RemoveStaleFlashes.
    void LeaveStaleFlashes(int count);
    void RemoveStaleFlashes();
    // Decals the pool can hold with the shipped decal shape.
    int DecalCapacity() const;
    const RendererState& Renderer() const;

private:
    void BringUp(int16_t width, int16_t height);
    void LayDecals(int decals);

    std::unique_ptr<replay::RoundRecorder> recorder;
    // The scripted platform, alone or beneath the recording tap.
    std::unique_ptr<platform::Platform> ownPlatform;
    ScriptedPlatform* platform = nullptr;
    std::unique_ptr<Zi3v> engine;
    std::unique_ptr<Game> game;
    std::unique_ptr<Autopilot> pilot;
    bool firstGame = true;
    LightHandle firstStaleFlash = -1;
    int staleFlashes = 0;
};

}  // namespace bench
