#pragma once
// The effects of the shot on the bot that reach into the round: the one
// place where a hit adds up to a frag, and a frag kills the bot and gives
// the round its points and message.
#include "game/Bot.h"
#include "game/Round.h"

// A frame of the shot ray hitting the bot; frags it once the hits add up.
void HitBot(Bot& bot, Round& round);
// The bot dies; the round gets the points and the message.
void FragBot(Bot& bot, Round& round);
