/*
 * Turns two successive keyboard states into viewer commands by finding the keys that went down in
 * between and looking up their scan codes in one switch.
 */
#include "replay/ViewerControls.h"

namespace replay {

std::optional<ViewerCommand> CommandOfKey(int scanCode) {
    switch (scanCode) {
        case platform::KEY_SPACE: return ViewerCommand::PauseOrResume;
        case platform::KEY_EQUALS:
        case platform::KEY_NUMPAD_PLUS: return ViewerCommand::Faster;
        case platform::KEY_MINUS:
        case platform::KEY_NUMPAD_MINUS: return ViewerCommand::Slower;
        case platform::KEY_RIGHT: return ViewerCommand::SkipForward;
        case platform::KEY_LEFT: return ViewerCommand::SkipBack;
        case platform::KEY_ESCAPE: return ViewerCommand::Stop;
        default: return std::nullopt;
    }
}

std::vector<ViewerCommand> CommandsPressed(const platform::KeyboardState& before,
                                           const platform::KeyboardState& now) {
    std::vector<ViewerCommand> commands;
    for (size_t key = 0; key < now.size(); ++key) {
        // Only a change from zero to nonzero counts. Two keys with the same command are not
        // merged: = and keypad + going down between the same two reads step the speed twice.
        if (now[key] == 0 || before[key] != 0) {
            continue;
        }
        if (const std::optional<ViewerCommand> command = CommandOfKey(static_cast<int>(key))) {
            commands.push_back(*command);
        }
    }
    return commands;
}

}  // namespace replay
