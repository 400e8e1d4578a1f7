/*
 * Turns pad presses into a list move, made here, and an answer that the caller acts on.
 */
#include "start/StartPads.h"

StartPadAction ReadStartPads(platform::Input& input, StartView& view) {
    platform::PadPresses presses;
    SkipOnFailure([&] { presses = input.TakePadPresses(); });
    // Read once: with entry 2 of 5 selected, up and down together end on 3.
    const int selected = view.SelectedResolution();
    if (presses.up && selected > 0) {
        view.SelectResolution(selected - 1);
    }
    if (presses.down && selected + 1 < view.ResolutionCount()) {
        view.SelectResolution(selected + 1);
    }
    if (presses.a) {
        return StartPadAction::Enter;
    }
    return presses.b ? StartPadAction::Leave : StartPadAction::Nothing;
}
