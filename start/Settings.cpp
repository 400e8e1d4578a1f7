/*
 * Keeps the start window's name and resolution choice across launches as two lines of text.
 * Reading and writing take a lock on the same path, so neither meets the other's half-done work.
 * WriteSettings puts the name between quotes just as it is given, so callers pass it through
 * CleanPlayerName first.
 */
#include "start/Settings.h"

#include <memory>

#include "files/DurableFile.h"
#include "files/HighscoreName.h"
#include "files/ItemReader.h"

namespace {

std::string SettingsPath(const Zi3v& engine) { return engine.SavePath("\\Data\\Setting.dat"); }

}  // namespace

std::string CleanPlayerName(const std::string& typed) {
    const size_t first = typed.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = typed.find_last_not_of(' ');
    std::string name;
    // Going byte by byte is sound in UTF-8: the quote's byte value never occurs inside a
    // multi-byte character.
    for (const char character : typed.substr(first, last - first + 1)) {
        if (character == '"') {
            name += "\xE2\x80\x9D";  // U+201D in UTF-8
        } else {
            name += character;
        }
    }
    return name;
}

StartSettings ReadSettings(const Zi3v& engine) {
    StartSettings settings;
    std::unique_ptr<ItemReader> reader;
    {
        // The reader takes the whole file at once: another copy of the game
        // writing it in place is either done or not begun.
        const FileLock lock(SettingsPath(engine));
        SkipOnFailure([&] { reader = std::make_unique<ItemReader>(lock.Path()); });
    }
    if (reader) {
        // Each item is skipped on its own, so an unreadable index stays -1 and the name is still
        // tried.
        SkipOnFailure([&] { settings.ResolutionIndex = reader->ReadInt16(); });
        SkipOnFailure([&] { settings.PlayerName = Utf8OrWindows1252(reader->ReadString()); });
    }
    return settings;
}

void WriteSettings(const Zi3v& engine, const StartSettings& settings) {
    const std::string content =
        std::to_string(settings.ResolutionIndex) + "\r\n" + '"' + settings.PlayerName + '"' + "\r\n";
    const FileLock lock(SettingsPath(engine));
    WriteFileDurably(lock, content);
}
