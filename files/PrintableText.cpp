/*
 * Brings text to UTF-8 and then works on it byte by byte, which is enough because every byte of a
 * multi-byte character is 0x80 or above and cannot pass for a quote, a backslash or an ASCII
 * control. PrintableText and JsonString convert their input themselves; FitCharacters does not and
 * counts on getting UTF-8.
 */
#include "files/PrintableText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "files/HighscoreName.h"

namespace {

bool IsAsciiControl(uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// The two bytes of U+0080 to U+009F in UTF-8: C2 80 to C2 9F.
bool IsHighControlAt(const std::string& text, size_t index) {
    // C2 also leads printable characters such as C2 A9, so the second byte decides.
    return static_cast<uint8_t>(text[index]) == 0xC2 && index + 1 < text.size() &&
           static_cast<uint8_t>(text[index + 1]) >= 0x80 && static_cast<uint8_t>(text[index + 1]) < 0xA0;
}

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

std::string PrintableText(const std::string& text) {
    const std::string utf8 = Utf8OrWindows1252(text);
    std::string printable;
    for (size_t index = 0; index < utf8.size(); ++index) {
        if (IsHighControlAt(utf8, index)) {
            printable += '?';
            ++index;
        } else {
            printable += IsAsciiControl(static_cast<uint8_t>(utf8[index])) ? '?' : utf8[index];
        }
    }
    return printable;
}

std::string JsonString(const std::string& text) {
    const std::string utf8 = Utf8OrWindows1252(text);
    std::string json = "\"";
    for (const char character : utf8) {
        const auto byte = static_cast<uint8_t>(character);
        if (character == '"' || character == '\\') {
            json += '\\';
            json += character;
        } else if (IsAsciiControl(byte)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += character;
        }
    }
    return json + "\"";
}

std::string FitCharacters(const std::string& text, size_t limit) {
    if (static_cast<size_t>(std::count_if(text.begin(), text.end(), StartsCharacter)) <= limit) {
        return text;
    }
    // Up to the first byte of the limit-th character, which "…" replaces.
    size_t cut = 0;
    // Cannot run past the end, since the text has more than `limit` characters. "abcd" with limit
    // 3 stops at cut 3, and the two bytes before the third character are kept: "ab…".
    for (size_t characters = 0; characters < limit; ++cut) {
        characters += StartsCharacter(text[cut]) ? 1 : 0;
    }
    return text.substr(0, cut - 1) + "…";
}
