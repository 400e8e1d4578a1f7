#pragma once
// Replay files as busy as the reader's caps let a file be, or beyond them:
// for the tests that the caps refuse them and for the benchmark of how long
// a refusal takes.
#include <cstdint>
#include <string>

// `frames` frames, each a clock reading, `mouseReads` mouse reads of
// numbers that do not repeat (so that the chunks pack as a real round's
// do) and the frame's digest, then `heldKeyPasses` passes of a wait for a
// held Escape (a ProcessEvents call and a keyboard read, packing a
// thousand times), then an end. The header names no content.
std::string BusyReplay(uint32_t frames, int mouseReads, uint64_t heldKeyPasses = 0);
