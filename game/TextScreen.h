#pragma once
// The small screen operations shared by the menu, the credits and the
// highscore table: the highlight colour of a menu item, clearing the screen
// to white and waiting for Escape.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Zi3v.h"
#include "engine/platform/Platform.h"

// Characters of a UTF-8 text, the count that centring works with.
int16_t TextLength(const std::string& text);

// Red for the selected item. Any other item turns black only when the colour
// is red now, so the first unselected item after the red one resets it.
void SetMenuItemColor(Zi3v& engine, int16_t selected, int16_t item);

// Shows the background picture for a moment, then flips to a white screen
// for the text that follows. No handler of its own: without a background
// nothing is cleared or flipped and the failure reaches the caller.
void ClearScreen(Zi3v& engine, const std::shared_ptr<platform::Surface>& background);

// The longest a screen waiting for a key sleeps between two looks: a key
// held since before the wait still counts within this time.
inline constexpr uint32_t LONGEST_INPUT_WAIT_MS = 100;
// Sleeps until the desktop or an input device has something, or the
// longest wait has passed, so that a waiting screen takes no processor
// time. A refused wait is skipped.
void WaitForInput(Zi3v& engine);

// Polls until Escape is down; returns after one poll when it already is,
// and sleeps in WaitForInput between polls.
void WaitForEscape(Zi3v& engine);
// The same, running `eachPoll` before every wait: for a screen that shows
// news arriving while it waits.
void WaitForEscape(Zi3v& engine, const std::function<void()>& eachPoll);
// Polls, as WaitForEscape does, until Escape is up: after a round that a
// hold longer than a round records ended, before the next screen.
void WaitForEscapeUp(Zi3v& engine);
