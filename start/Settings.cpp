#include "start/Settings.h"

#include <memory>

#include "files/DurableFile.h"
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
    SkipOnFailure([&] { reader = std::make_unique<ItemReader>(SettingsPath(engine)); });
    if (reader) {
        SkipOnFailure([&] { settings.ResolutionIndex = reader->ReadInt16(); });
        SkipOnFailure([&] { settings.PlayerName = reader->ReadString(); });
    }
    return settings;
}

void WriteSettings(const Zi3v& engine, const StartSettings& settings) {
    const std::string content =
        std::to_string(settings.ResolutionIndex) + "\r\n" + '"' + settings.PlayerName + '"' + "\r\n";
    WriteFileDurably(SettingsPath(engine), content);
}
