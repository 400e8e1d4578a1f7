// The 8-bit encoding of highscore names: UTF-8 in the program,
// Windows-1252 in the file.
#include "files/HighscoreName.h"

namespace {

constexpr char UNREPRESENTABLE = '?';

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five bytes it leaves unused.
// Those five stand for the control characters of the same number, as
// Windows itself reads them, so that any name read from a file is written
// back byte for byte.
constexpr char32_t CP1252_HIGH_CONTROLS[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t Cp1252ToUnicode(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        const char32_t mapped = CP1252_HIGH_CONTROLS[byte - 0x80];
        return mapped != 0 ? mapped : byte;
    }
    return byte;
}

bool IsUnusedCp1252Byte(char32_t code) {
    return code >= 0x80 && code < 0xA0 && CP1252_HIGH_CONTROLS[code - 0x80] == 0;
}

char UnicodeToCp1252(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF) || IsUnusedCp1252Byte(code)) {
        return static_cast<char>(code);
    }
    for (size_t index = 0; index < 32; ++index) {
        if (CP1252_HIGH_CONTROLS[index] == code) {
            return static_cast<char>(0x80 + index);
        }
    }
    return UNREPRESENTABLE;
}

void AppendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the character at `position` and moves past it. A malformed
// sequence counts as one unrepresentable character of one byte.
char32_t NextCodePoint(const std::string& text, size_t& position) {
    const auto byteAt = [&](size_t index) { return static_cast<uint8_t>(text[index]); };
    const uint8_t lead = byteAt(position);
    size_t length = 1;
    char32_t code = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        length = 4;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0x80) {
        ++position;
        return U'?';
    }
    if (lead >= 0xF8 || position + length > text.size()) {
        ++position;
        return U'?';
    }
    for (size_t index = 1; index < length; ++index) {
        const uint8_t next = byteAt(position + index);
        if ((next & 0xC0) != 0x80) {
            ++position;
            return U'?';
        }
        code = (code << 6) | (next & 0x3F);
    }
    position += length;
    return code;
}

// UTF-8 as its standard has it: no character encoded longer than it
// needs, no UTF-16 surrogate, nothing beyond U+10FFFF. The lead byte
// decides the length and narrows the range of the byte after it.
bool IsValidUtf8(const std::string& text) {
    size_t position = 0;
    while (position < text.size()) {
        const auto byteAt = [&](size_t index) { return static_cast<uint8_t>(text[index]); };
        const uint8_t lead = byteAt(position);
        size_t length = 1;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        if (lead < 0x80) {
            ++position;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (position + length > text.size()) {
            return false;
        }
        for (size_t index = 1; index < length; ++index) {
            const uint8_t next = byteAt(position + index);
            if (next < (index == 1 ? low : 0x80) || next > (index == 1 ? high : 0xBF)) {
                return false;
            }
        }
        position += length;
    }
    return true;
}

}  // namespace

// At most HIGHSCORE_NAME_LIMIT characters: a longer name would run into
// the score record behind it.
std::string EncodeName(const std::string& name) {
    std::string encoded;
    size_t position = 0;
    while (position < name.size() && encoded.size() < HIGHSCORE_NAME_LIMIT) {
        encoded += UnicodeToCp1252(NextCodePoint(name, position));
    }
    return encoded;
}

std::string DecodeName(const uint8_t* bytes, size_t count) {
    std::string name;
    for (size_t index = 0; index < count; ++index) {
        AppendUtf8(name, Cp1252ToUnicode(bytes[index]));
    }
    return name;
}

std::string Utf8OrWindows1252(const std::string& text) {
    if (IsValidUtf8(text)) {
        return text;
    }
    return DecodeName(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
