#pragma once
// What goes wrong between the game and a world table: no answer, an answer
// that says no, a key file that holds no key. The text is the reason, one
// line, for the player.
#include "engine/Failure.h"

namespace online {

class OnlineError : public TarvexError {
public:
    using TarvexError::TarvexError;
};

}  // namespace online
