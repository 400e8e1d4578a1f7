/*
 * Turns a round's standing with the world table into one line of text, writing its rank as an
 * English ordinal.
 */
#include "online/WorldStanding.h"

#include "files/PrintableText.h"

namespace online {

std::string Ordinal(int64_t number) {
    const int64_t lastTwo = number % 100;
    const int64_t last = number % 10;
    // The teens are tested before the last digit: 112 leaves 12 and takes "th", though its last
    // digit alone would give "nd", while 22 goes on to "22nd".
    const char* suffix = lastTwo >= 11 && lastTwo <= 13 ? "th"
                         : last == 1                    ? "st"
                         : last == 2                    ? "nd"
                         : last == 3                    ? "rd"
                                                        : "th";
    return std::to_string(number) + suffix;
}

std::string WorldLine(const WorldStanding& standing) {
    std::string line = "World: ";
    switch (standing.stage) {
        case WorldStanding::Stage::Sending: line += "sending…"; break;
        case WorldStanding::Stage::OnTable:
            line += Ordinal(standing.rank) + " of " + std::to_string(standing.entries) + " (" +
                    standing.table + ")";
            break;
        case WorldStanding::Stage::Rejected: line += "rejected: " + standing.reason; break;
        case WorldStanding::Stage::NotSent: line += "not sent: " + standing.reason; break;
        case WorldStanding::Stage::NoVerdictYet: line += "sent, no verdict yet"; break;
    }
    // Fitting comes last, over the whole line, so the words before a long reason count towards the
    // limit too.
    return FitCharacters(line, WORLD_LINE_CHARACTERS);
}

}  // namespace online
