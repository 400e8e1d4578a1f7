#pragma once
// Where the last round stands with the world table, and the one line the
// highscore screen shows of it.
#include <cstdint>
#include <string>

namespace online {

struct WorldStanding {
    enum class Stage { Sending, OnTable, Rejected, NotSent, NoVerdictYet };
    Stage stage = Stage::Sending;
    // On the table: its place, of how many, in which table.
    int64_t rank = 0;
    int64_t entries = 0;
    std::string table;
    // Rejected or not sent: why, in the table's or our own words.
    std::string reason;
};

// "World: 12th of 340 (ranked)", "World: sending…", "World: not sent: …";
// at most WORLD_LINE_CHARACTERS characters, so that it fits the smallest
// screen, a long reason cut with "…".
inline constexpr size_t WORLD_LINE_CHARACTERS = 44;
std::string WorldLine(const WorldStanding& standing);

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", ...
std::string Ordinal(int64_t number);

}  // namespace online
