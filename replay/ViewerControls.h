#pragma once
// The keys of the replay viewer: what each one asks for. Plain lookups on
// the keyboard states the platform reads, so they are tested without one.
#include <optional>
#include <vector>

#include "engine/platform/Platform.h"

namespace replay {

enum class ViewerCommand { PauseOrResume, Faster, Slower, SkipForward, SkipBack, Stop };

// Space pauses and resumes; + and - on the main keyboard (the keys that
// carry them, = and -) and on the keypad, which the pad's shoulder buttons
// also press, step the speed; Right and Left skip; Escape stops.
std::optional<ViewerCommand> CommandOfKey(int scanCode);

// The commands of the keys that went down between two reads, in the order
// of their scan codes. A key held through both reads asks nothing again.
std::vector<ViewerCommand> CommandsPressed(const platform::KeyboardState& before,
                                           const platform::KeyboardState& now);

}  // namespace replay
