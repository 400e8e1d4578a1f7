#pragma once
// The last chosen resolution and player name, kept in "\Data\Setting.dat"
// as two lines: the resolution's list index, then the name in double quotes.
#include <cstdint>
#include <string>

#include "engine/Zi3v.h"

struct StartSettings {
    // -1 when nothing usable was saved.
    int16_t ResolutionIndex = -1;
    std::string PlayerName;
};

// The name as typed, without blanks before or after it. A double quote
// would end the quoted name early when the file is read back, so it
// becomes the typographic closing quote, which reads back unchanged.
std::string CleanPlayerName(const std::string& typed);

// Whatever cannot be read (no file, missing items) keeps its start value.
// A name that is not valid UTF-8 was saved in Windows-1252, the code page
// of the highscore table, and is read in it.
StartSettings ReadSettings(const Zi3v& engine);
// Creates or replaces the file as a whole (see WriteFileDurably), in UTF-8,
// under the lock file "Setting.dat.lock" beside it. Throws PlatformError
// when it cannot be written.
void WriteSettings(const Zi3v& engine, const StartSettings& settings);
