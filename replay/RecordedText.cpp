/*
 * Turns recorded bytes into text for a terminal or a JSON report. PrintableText and JsonString
 * first convert with Utf8OrWindows1252, then walk the converted bytes; DigestText formats a
 * number. No state is kept between calls.
 */
#include "replay/RecordedText.h"

#include <cstdint>
#include <cstdio>

#include "game/HighscoreName.h"

namespace replay {

namespace {

// Takes an unsigned byte because a plain char may be signed, and the bytes of é would then be
// negative and count as below 0x20.
bool IsAsciiControl(uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// The two bytes of U+0080 to U+009F in UTF-8: C2 80 to C2 9F.
bool IsHighControlAt(const std::string& text, size_t index) {
    return static_cast<uint8_t>(text[index]) == 0xC2 && index + 1 < text.size() &&
           static_cast<uint8_t>(text[index + 1]) >= 0x80 && static_cast<uint8_t>(text[index + 1]) < 0xA0;
}

}  // namespace

std::string PrintableText(const std::string& recorded) {
    const std::string text = Utf8OrWindows1252(recorded);
    std::string printable;
    for (size_t index = 0; index < text.size(); ++index) {
        if (IsHighControlAt(text, index)) {
            printable += '?';
            // Skips the pair's second byte, so C2 85 gives one '?' with no stray byte after it.
            ++index;
        } else {
            printable += IsAsciiControl(static_cast<uint8_t>(text[index])) ? '?' : text[index];
        }
    }
    return printable;
}

std::string JsonString(const std::string& recorded) {
    const std::string text = Utf8OrWindows1252(recorded);
    std::string json = "\"";
    for (const char character : text) {
        const auto byte = static_cast<uint8_t>(character);
        if (character == '"' || character == '\\') {
            json += '\\';
            json += character;
        } else if (IsAsciiControl(byte)) {
            // An escape is six characters and the closing zero makes seven.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += character;
        }
    }
    return json + "\"";
}

std::string DigestText(uint64_t digest) {
    // Sixteen digits and the closing zero; 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

}  // namespace replay
