#pragma once
// The player's options file, options.ini in the per-user configuration
// folder (engine/platform/UserDataDirectory.h). Reading never stops the
// game: a line it cannot use keeps that setting's default, a file it
// cannot read keeps every default, and each says so in one line on the
// error stream. Saving writes only what differs from the defaults and
// leaves every line the player did not change as it was.
#include <ostream>
#include <string>

#include "files/Options.h"

inline constexpr const char* OPTIONS_FILE_NAME = "options.ini";
// A larger file is not the game's: it is neither used nor overwritten.
inline constexpr size_t LONGEST_OPTIONS_FILE = 64 * 1024;

// The options file in the folder of those two environment values (either
// may be null); empty when there is no such folder.
std::string OptionsFilePath(const char* xdgConfigHome, const char* home);
// The same from this process's environment.
std::string OptionsFilePath();

// The options in the file at `path`; the defaults when there is none.
Options ReadOptions(const std::string& path, std::ostream& errors);

// Saves `options` into the file at `path` under its lock, creating its
// folder, by the saves' rules (files/DurableFile.h). Returns false, with
// one line on `errors`, when the file could not be read back or written;
// the file is then left as it was.
bool SaveOptions(const std::string& path, const Options& options, std::ostream& errors);
