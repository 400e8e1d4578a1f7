/*
 * Checks the raw bytes of the file, not a table loaded from it; the contents of the score records
 * are not looked at.
 */
#include "support/HighscoreFiles.h"

#include <cstddef>
#include <cstdint>

#include "files/HighscoreName.h"
#include "game/HighscoreTable.h"
#include "support/TestFiles.h"

std::string HighscoreFileProblem(const std::filesystem::path& file) {
    constexpr size_t RECORD_BYTES = 16;
    constexpr size_t ENTRIES = HIGHSCORE_ENTRIES;
    constexpr size_t FILE_BYTES = 2 * RECORD_BYTES * ENTRIES;
    const std::string bytes = ReadWholeFile(file);
    // Has to come first: it keeps the indexing below in range. A file that cannot be read is
    // reported here as 0 bytes.
    if (bytes.size() != FILE_BYTES) {
        return "the file has " + std::to_string(bytes.size()) + " bytes instead of " +
               std::to_string(FILE_BYTES);
    }
    for (size_t entry = 0; entry < ENTRIES; ++entry) {
        const size_t at = 2 * RECORD_BYTES * entry;
        // Low byte first: 05 00 is 5, and FF FF is -1, which the check for negative lengths
        // catches. The uint8_t casts keep a high byte from being sign-extended.
        const auto length = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
        if (length < 0 || length > HIGHSCORE_NAME_LIMIT) {
            return "entry " + std::to_string(entry) + " has a name of " + std::to_string(length) + " bytes";
        }
    }
    return "";
}
