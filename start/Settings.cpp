#include "start/Settings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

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
    const std::string path = SettingsPath(engine);
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << settings.ResolutionIndex << "\r\n" << '"' << settings.PlayerName << '"' << "\r\n";
    file.close();
    if (!file) {
        throw platform::PlatformError("cannot write " + path +
                                      (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
    }
}
