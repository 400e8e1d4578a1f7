#pragma once
// What a tapped platform (TappedPlatform.h) does with each call that can
// fail: the recorder makes the call and notes its outcome, the replayer
// answers from the recording.
#include <memory>
#include <type_traits>

#include "engine/platform/Platform.h"
#include "replay/ReplayFormat.h"

namespace replay {

// A call handed to a tap without copying or allocating: it refers to a
// callable that lives until the tap returns.
template <typename Signature>
class CallRef;

template <typename Result, typename... Arguments>
class CallRef<Result(Arguments...)> {
public:
    template <typename Callable,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, CallRef>>>
    CallRef(Callable&& callable)  // NOLINT: taken implicitly from a lambda
        : object(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          invoke([](void* target, Arguments... arguments) -> Result {
              return (*static_cast<std::remove_reference_t<Callable>*>(target))(arguments...);
          }) {}
    Result operator()(Arguments... arguments) const { return invoke(object, arguments...); }

private:
    void* object;
    Result (*invoke)(void*, Arguments...);
};

class CallTap {
public:
    virtual ~CallTap() = default;
    // A call without a value the game keeps: `real` makes it on the
    // platform beneath.
    virtual void Pass(Call call, CallRef<void()> real) = 0;
    virtual float ReadClock(CallRef<float()> real) = 0;
    virtual float DrawRandom(CallRef<float()> real) = 0;
    // `real` reads into `keys` (or `mouse`).
    virtual void ReadKeys(platform::KeyboardState& keys, CallRef<void()> real) = 0;
    virtual void ReadMouse(platform::MouseState& mouse, CallRef<void()> real) = 0;
    // A rest between the passes of a wait for a held key: the recorder
    // makes it unrecorded; a replayer skips it and counts it.
    virtual void Rest(CallRef<void()> real) { real(); }
    // The program is about to end, by EndProgram or by the quit handler.
    virtual void ProgramEnds() = 0;
    // The visible surface is about to flip; `visibleBeneath` is the surface
    // beneath the tap, so what is drawn on it is no call of the round.
    virtual void BeforeFlip(platform::Surface& visibleBeneath) { static_cast<void>(visibleBeneath); }
};

}  // namespace replay
