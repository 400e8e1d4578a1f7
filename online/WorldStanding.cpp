#include "online/WorldStanding.h"

namespace online {

namespace {

bool StartsCharacter(unsigned char byte) { return (byte & 0xC0) != 0x80; }

// The first `limit` characters of UTF-8 `text`, the last one "…" when cut.
std::string FitCharacters(const std::string& text, size_t limit) {
    size_t characters = 0;
    for (size_t index = 0; index < text.size(); ++index) {
        if (!StartsCharacter(static_cast<unsigned char>(text[index]))) {
            continue;
        }
        if (characters == limit - 1) {
            size_t rest = 0;
            for (size_t after = index; after < text.size(); ++after) {
                rest += StartsCharacter(static_cast<unsigned char>(text[after])) ? 1 : 0;
            }
            return rest <= 1 ? text : text.substr(0, index) + "…";
        }
        ++characters;
    }
    return text;
}

}  // namespace

std::string Ordinal(int64_t number) {
    const int64_t lastTwo = number % 100;
    const int64_t last = number % 10;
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
    return FitCharacters(line, WORLD_LINE_CHARACTERS);
}

}  // namespace online
