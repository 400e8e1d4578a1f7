#pragma once
// The program's tap, switched between the recorder and a replayer: a round
// watched from the highscore table answers from its recording on the very
// platform the session records its own rounds on, and the recorder takes
// over again when the watching ends.
#include "replay/CallTap.h"

namespace replay {

class TapSwitch : public CallTap {
public:
    explicit TapSwitch(CallTap& first) : current(&first) {}

    // Every call from now on goes to `tap`.
    void Use(CallTap& tap) { current = &tap; }
    CallTap& Current() const { return *current; }

    void Pass(Call call, CallRef<void()> real) override { current->Pass(call, real); }
    float ReadClock(CallRef<float()> real) override { return current->ReadClock(real); }
    float DrawRandom(CallRef<float()> real) override { return current->DrawRandom(real); }
    void ReadKeys(platform::KeyboardState& keys, CallRef<void()> real) override {
        current->ReadKeys(keys, real);
    }
    void ReadMouse(platform::MouseState& mouse, CallRef<void()> real) override {
        current->ReadMouse(mouse, real);
    }
    void Rest(CallRef<void()> real) override { current->Rest(real); }
    void ProgramEnds() override { current->ProgramEnds(); }
    void BeforeFlip(platform::Surface& visibleBeneath) override { current->BeforeFlip(visibleBeneath); }

private:
    CallTap* current;
};

}  // namespace replay
