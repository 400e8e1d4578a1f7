#pragma once
// A world table the player sends rounds to, as the menu and the highscore
// screen see it: the talking happens elsewhere, and every call here answers
// at once, so neither a round nor a screen ever waits for the network.
#include <string>

class WorldTableLink {
public:
    virtual ~WorldTableLink() = default;
    // The table's address as the player's options give it; empty: off.
    virtual void UseBoard(const std::string& url) = 0;
    // The menu is shown: a new game may be chosen in a moment, and a ranked
    // round needs a token by the time it begins.
    virtual void MenuShown() = 0;
    // "Start a new game" was chosen.
    virtual void NewGameChosen() = 0;
    // One line on where the round just played stands in the world table;
    // empty when there is nothing to say.
    virtual std::string StandingLine() const = 0;
};
