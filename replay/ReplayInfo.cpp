/*
 * Prints what a replay file's header says and how the content it names compares with the program's
 * own. The header is read first, and a failure there puts the reason on `err` and returns 2 with
 * nothing written to `out`. The round itself is not replayed, so status 0 does not say that it can
 * be.
 */
#include "replay/ReplayInfo.h"

#include <ctime>

#include "files/PrintableText.h"
#include "replay/ContentFiles.h"
#include "replay/Playback.h"
#include "replay/ReplayReader.h"

namespace replay {

namespace {

// "2026-12-17 20:47:11 UTC", or the bare number when it is no date.
std::string UtcDate(int64_t secondsSince1970) {
    const std::time_t when = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    char text[64];
    // gmtime_r fails when the year does not fit an int, and strftime returns 0 when the text does
    // not fit, leaving the buffer's contents unspecified. Either way the number is given instead.
    if (gmtime_r(&when, &parts) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts) == 0) {
        return std::to_string(secondsSince1970) + " seconds since 1970";
    }
    return text;
}

}  // namespace

int PrintReplayInfo(const std::string& path, const std::string& programDirectory, std::ostream& out,
                    std::ostream& err) {
    ReplayHeader header;
    try {
        header = ReadReplayHeader(path);
    } catch (const ReplayFileError& error) {
        err << "tarvex: " << PrintableText(path) << ": " << PrintableText(error.what()) << "\n";
        return 2;
    }
    // An empty string means no difference. Content that differs is reported in the output and
    // still gives status 0.
    const std::string rules = RulesDifference(header.content, programDirectory);
    const std::string looks = LooksDifference(header.content, programDirectory);
    out << "format version: " << header.formatVersion << "\n";
    out << "game version: " << PrintableText(header.gameVersion) << "\n";
    out << "name: " << PrintableText(header.playerName) << "\n";
    out << "screen: " << header.width << "x" << header.height << "\n";
    out << "recorded at: " << UtcDate(header.recordedAt) << "\n";
    out << "round token: " << (header.roundToken.empty() ? "none (an unranked round)" : header.roundToken)
        << "\n";
    out << "rules: " << (rules.empty() ? "the same as this program's" : PrintableText(rules)) << "\n";
    out << "looks: " << (looks.empty() ? "the same as this program's" : PrintableText(looks)) << "\n";
    for (const ContentFile& file : header.content) {
        out << "  " << DigestText(file.digest) << "  " << PrintableText(file.name) << "\n";
    }
    return 0;
}

}  // namespace replay
