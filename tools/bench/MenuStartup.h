#pragma once
// The start-up steps of the real program, timed inside the benchmark: the
// sequence before the start window shows, and "ENTER" up to the menu being
// on the screen. The program's own start (loading its libraries) and the
// start window itself are timed from outside by run_frame_bench.sh.
#include <string>

namespace bench {

struct StartupTimes {
    double beforeWindowMs = 0.0;
    double enterToMenuMs = 0.0;
};

// Works on a copy of the program folder, since "ENTER" saves the settings.
StartupTimes TimeStartup(const std::string& programDirectory);

}  // namespace bench
