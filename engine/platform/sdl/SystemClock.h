#pragma once
#include "engine/platform/Platform.h"

namespace sdlplatform {

// Local wall-clock time of day in seconds.
class SystemClock : public platform::Clock {
public:
    float SecondsSinceMidnight() override;
};

}  // namespace sdlplatform
