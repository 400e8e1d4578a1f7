#pragma once
// Which control an SDL event presses, by the name the player's options
// give it (ControlNames.h): a key, a mouse button, a pad button or a pad
// trigger pulled past the firing threshold. For the Options screen's wait
// for the next control.
#include <optional>
#include <string>

#include <SDL_events.h>

namespace sdlplatform {

// None for an event that presses nothing nameable: a release, a held key
// repeating, motion, a key the game does not read.
std::optional<std::string> PressedControlName(const SDL_Event& event);

}  // namespace sdlplatform
