// The window bonus: shooting through both windows of the level within the
// first ten seconds of a round.
#include "game/Round.h"

#include "game/Collision.h"

namespace {

constexpr float WINDOW_HALF_SIZE = 1.0f;
const Vector3 WINDOWS[2] = {{3.5f, 0.0f, 12.5f}, {3.5f, 0.0f, 57.5f}};
constexpr float WINDOW_BONUS_DEADLINE = 10.0f;
constexpr float WINDOW_BONUS_POINTS = 100.0f;

}  // namespace

WindowFlags WindowsAt(const Vector3& point) {
    WindowFlags inside = {false, false};
    for (size_t window = 0; window < inside.size(); ++window) {
        inside[window] = InSquare(point, WINDOWS[window], WINDOW_HALF_SIZE);
    }
    return inside;
}

// The bonus needs a newly set flag, so it comes once: in the frame whose ray
// sets the second flag, whichever of its points did.
void MarkWindows(Round& round, const WindowFlags& passed) {
    bool newlyMarked = false;
    for (size_t window = 0; window < passed.size(); ++window) {
        if (passed[window] && !round.WindowPassed[window]) {
            round.WindowPassed[window] = true;
            newlyMarked = true;
        }
    }
    if (newlyMarked && round.Elapsed < WINDOW_BONUS_DEADLINE && round.WindowPassed[0] &&
        round.WindowPassed[1]) {
        round.Score += WINDOW_BONUS_POINTS;
        round.MessageTimer = 0.0f;
        round.MessageVisible = true;
        round.MessageText = "WINDOW SPECIAL: + 100";
    }
}
