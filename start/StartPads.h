#pragma once
// The start window worked with a gamepad alone, so that a second launch
// (the name is kept) needs no keyboard: up and down choose the resolution,
// A is "ENTER" and B is "LEAVE".
#include "engine/platform/Platform.h"
#include "start/StartScreen.h"

enum class StartPadAction { Nothing, Enter, Leave };

// Takes the pad presses since the last look. Up and down move the
// resolution one entry, never past either end of the list. A asks for
// "ENTER", B for "LEAVE"; A wins when both came together: a game started
// can be left from the menu, a program ended cannot be taken back.
StartPadAction ReadStartPads(platform::Input& input, StartView& view);
