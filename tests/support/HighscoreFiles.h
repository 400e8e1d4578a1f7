#pragma once
// What every highscore file the game leaves behind must be, whatever it
// held before: five entries of two 16-byte records, a name record whose
// length fits the record, then a score record. Shared by the unit tests
// and the highscore fuzzer; the end-to-end scripts check the same in shell.
#include <filesystem>
#include <string>

// The first thing wrong with the file, or "" when it is a valid table.
std::string HighscoreFileProblem(const std::filesystem::path& file);
