/*
 * Keeps the highscore table in a small file of fixed-size records, in which the name and the score
 * of an entry alternate. Names are UTF-8 in memory and Windows-1252 in the file, so both
 * directions pass through Unicode code points. UpdateHighscore reads the file, inserts a score
 * that beats an entry and writes the table back through a temporary file. ShowHighscore reads the
 * file again instead of taking that table, so it shows what was really stored.
 */
#include "game/Highscore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/TextLayout.h"
#include "game/TextScreen.h"

using namespace platform;

namespace {

// A name record is a two-byte length followed by room for 14 name bytes; a score record uses only
// its first two bytes.
constexpr size_t RECORD_BYTES = 16;
constexpr size_t FILE_BYTES = RECORD_BYTES * 2 * HIGHSCORE_ENTRIES;
constexpr char UNREPRESENTABLE = '?';

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five bytes it leaves unused.
constexpr char32_t CP1252_HIGH_CONTROLS[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Outside 0x80 to 0x9F a byte equals its code point; inside, 0x80 becomes 0x20AC, for example.
char32_t Cp1252ToUnicode(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        const char32_t mapped = CP1252_HIGH_CONTROLS[byte - 0x80];
        return mapped != 0 ? mapped : U'?';
    }
    return byte;
}

// Code 0 returns in the first branch, so it can't match the 0 marks in the table. Codes 0x80 to
// 0x9F find no table entry and become '?'.
char UnicodeToCp1252(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<char>(code);
    }
    for (size_t index = 0; index < 32; ++index) {
        if (CP1252_HIGH_CONTROLS[index] == code) {
            return static_cast<char>(0x80 + index);
        }
    }
    return UNREPRESENTABLE;
}

// Three bytes are enough for what Cp1252ToUnicode returns, as its largest value is 0x2122. For
// example, 0x20AC becomes E2 82 AC.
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
    // Leads from 0xF8 up took the three-byte branch above and are turned away here. The size check
    // keeps the loop below from reading past the end of a cut-off sequence.
    if (lead >= 0xF8 || position + length > text.size()) {
        ++position;
        return U'?';
    }
    for (size_t index = 1; index < length; ++index) {
        const uint8_t next = byteAt(position + index);
        // Only the lead is skipped, so the byte that broke the sequence is decoded again as a
        // character: C3 41 gives '?' and then 'A'.
        if ((next & 0xC0) != 0x80) {
            ++position;
            return U'?';
        }
        // Each following byte adds six bits: C3 A9 starts with 3 and ends as 0xE9.
        code = (code << 6) | (next & 0x3F);
    }
    position += length;
    return code;
}

// At most HIGHSCORE_NAME_LIMIT characters: a longer name would run into
// the score record behind it.
std::string EncodeName(const std::string& name) {
    std::string encoded;
    size_t position = 0;
    // A decoded character adds exactly one byte, so the byte count is also the character count.
    // NextCodePoint moves on by at least one byte, which ends the loop.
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

// Records count from 1: record 1 starts at byte 0, record 2 at 16, record 3 at 32.
size_t RecordOffset(int record) { return RECORD_BYTES * static_cast<size_t>(record - 1); }

// A value cut off by the end of the file reads as if its record were
// missing.
bool HasValue(const std::vector<uint8_t>& data, size_t offset) { return offset + 2 <= data.size(); }

// Low byte first; the cast brings back the sign, so FF FF reads as -1. The caller must have
// checked HasValue.
int16_t ReadInt16(const std::vector<uint8_t>& data, size_t offset) {
    return static_cast<int16_t>(data[offset] | (data[offset + 1] << 8));
}

void WriteInt16(std::vector<uint8_t>& data, size_t offset, int16_t value) {
    data[offset] = static_cast<uint8_t>(value & 0xFF);
    data[offset + 1] = static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
}

// The name never reaches past its own record, whatever its length field
// claims; a negative length reads as an empty name.
std::string ReadNameRecord(const std::vector<uint8_t>& data, int record) {
    const size_t offset = RecordOffset(record);
    if (!HasValue(data, offset)) {
        return "";
    }
    const int16_t length = ReadInt16(data, offset);
    const size_t wanted = std::clamp<int>(length, 0, HIGHSCORE_NAME_LIMIT);
    // HasValue has shown that two bytes fit at the offset, so this subtraction can't wrap below
    // zero.
    const size_t available = std::min(wanted, data.size() - offset - 2);
    return DecodeName(data.data() + offset + 2, available);
}

int16_t ReadScoreRecord(const std::vector<uint8_t>& data, int record) {
    const size_t offset = RecordOffset(record);
    return HasValue(data, offset) ? ReadInt16(data, offset) : 0;
}

std::string HighscorePath(const Zi3v& engine) { return engine.SavePath("\\Data\\Highscore.dat"); }

std::vector<uint8_t> ReadFileStart(const std::string& path) {
    if (!std::filesystem::exists(path)) {
        // Append mode creates the file without emptying one that has appeared since the check.
        std::ofstream create(path, std::ios::binary | std::ios::app);
        if (!create) {
            throw PlatformError("cannot create " + path);
        }
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw PlatformError("cannot open " + path);
    }
    std::vector<uint8_t> data(FILE_BYTES);
    file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A file shorter than the table sets the end and fail flags but not bad, so it is no error.
    // The data is cut to the bytes read, and a new, empty file gives empty names and scores of 0.
    if (file.bad()) {
        throw PlatformError("cannot read " + path);
    }
    data.resize(static_cast<size_t>(file.gcount()));
    return data;
}

std::string EntryLine(const HighscoreTable& table, int entry) {
    return std::to_string(entry + 1) + ".: " + std::to_string(table.HighscoreScores[entry]) + " points of " +
           table.HighscoreNames[entry];
}

}  // namespace

HighscoreTable ReadHighscoreTable(const Zi3v& engine) {
    const std::vector<uint8_t> data = ReadFileStart(HighscorePath(engine));
    HighscoreTable table;
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        // Entry 0 uses records 1 and 2, entry 1 uses records 3 and 4, and so on.
        table.HighscoreNames[entry] = ReadNameRecord(data, 2 * entry + 1);
        table.HighscoreScores[entry] = ReadScoreRecord(data, 2 * entry + 2);
    }
    return table;
}

void WriteHighscoreTable(const Zi3v& engine, const HighscoreTable& table) {
    std::vector<uint8_t> data(FILE_BYTES, 0);
    for (int entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        const std::string name = EncodeName(table.HighscoreNames[entry]);
        const size_t nameOffset = RecordOffset(2 * entry + 1);
        WriteInt16(data, nameOffset, static_cast<int16_t>(name.size()));
        std::copy(name.begin(), name.end(), data.begin() + static_cast<std::ptrdiff_t>(nameOffset + 2));
        WriteInt16(data, RecordOffset(2 * entry + 2), table.HighscoreScores[entry]);
    }

    const std::string path = HighscorePath(engine);
    const std::string newPath = path + ".new";
    {
        std::ofstream file(newPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Closing before the check brings out errors from the last flush. A file that failed to
        // open ends up in the same check.
        file.close();
        if (!file) {
            std::error_code ignored;
            // The error code form doesn't throw, so the caller gets the PlatformError and not a
            // failed clean-up.
            std::filesystem::remove(newPath, ignored);
            throw PlatformError("cannot write " + newPath);
        }
    }
    std::error_code error;
    // The old table stays in place until the new one is completely written, so a failed write
    // can't leave half a table behind.
    std::filesystem::rename(newPath, path, error);
    if (error) {
        std::filesystem::remove(newPath, error);
        throw PlatformError("cannot replace " + path);
    }
}

// Returns the new entry's rank counted from 0, or -1 when the score beats no entry. If the read
// fails, the score is ranked in the table the caller passed.
int16_t UpdateHighscore(Zi3v& engine, HighscoreTable& table, const std::string& PlayerName, int16_t Score) {
    // An unreadable file is left alone: replacing it with the working copy
    // could throw away entries that are only out of reach for now.
    const bool read = SkipOnFailure([&] { table = ReadHighscoreTable(engine); });

    int16_t rank = -1;
    for (int16_t entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        // Only a lower score gives way, so a tie ranks below the older entry: 200 entering 300,
        // 200, 100 gets rank 2.
        if (table.HighscoreScores[entry] < Score) {
            rank = entry;
            break;
        }
    }
    if (rank != -1) {
        // Going from the bottom up copies each entry before it is overwritten; the last one drops
        // out.
        for (int entry = HIGHSCORE_ENTRIES - 1; entry > rank; --entry) {
            table.HighscoreNames[entry] = table.HighscoreNames[entry - 1];
            table.HighscoreScores[entry] = table.HighscoreScores[entry - 1];
        }
        table.HighscoreNames[rank] = PlayerName;
        table.HighscoreScores[rank] = Score;
    }
    if (read) {
        // A failed write changes neither the rank nor the table in memory, which keeps the new
        // entry.
        SkipOnFailure([&] { WriteHighscoreTable(engine, table); });
    }
    return rank;
}

// A failing read goes to the caller before anything is drawn. NewEntryRank counts from 0 as
// UpdateHighscore returns it, and -1 matches no entry, so nothing turns red.
void ShowHighscore(Zi3v& engine, int16_t ThisScore, bool ShowThisGame, int16_t NewEntryRank) {
    const HighscoreTable table = ReadHighscoreTable(engine);
    Surface& primary = Required(engine.Primary);
    const auto drawLine = [&](int16_t line, const std::string& text) {
        primary.DrawText(TextCenterX(engine, TextLength(text)), TextLineY(engine, line, 10, 40), text);
    };

    drawLine(0, "HIGHSCORE");
    for (int16_t entry = 0; entry < HIGHSCORE_ENTRIES; ++entry) {
        if (table.HighscoreNames[entry].empty()) {
            continue;
        }
        primary.SetForeColor(ShowThisGame && entry == NewEntryRank ? COLOR_RED : COLOR_BLACK);
        // The line follows the entry number, so a skipped empty name leaves its line blank instead
        // of moving later entries up.
        drawLine(static_cast<int16_t>(entry + 2), EntryLine(table, entry));
    }
    // The last entry drawn may have been the red one, so the colour is set back for the closing
    // lines.
    primary.SetForeColor(COLOR_BLACK);
    if (ShowThisGame) {
        drawLine(8, "This game: " + std::to_string(ThisScore) + " points");
    }
    drawLine(9, "ESC to continue");
    WaitForEscape(engine);
}
