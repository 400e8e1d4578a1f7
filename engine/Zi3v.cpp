/*
 * Turns the program's backslash names into full paths and ends the program on a fatal error with
 * exit code 1. ProgramPath and SavePath differ only in their base folder; the save folder is
 * chosen once, in the constructor.
 */
#include "engine/Zi3v.h"

#include <algorithm>

#include "engine/SaveLocation.h"

namespace {

std::string JoinPath(std::string directory, const std::string& relativeName) {
    std::string relative = relativeName;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (!directory.empty() && directory.back() == '/' && !relative.empty() && relative.front() == '/') {
        // Avoids a double slash: "/game/" and "\Data\a.dat" give "/game/Data/a.dat". No slash is
        // added when both sides lack one.
        directory.pop_back();
    }
    return directory + relative;
}

}  // namespace

Zi3v::Zi3v(platform::Platform& platform)
    : platform(platform),
      saveDirectory(ChooseSaveDirectory(platform.ProgramDirectory(), platform.UserDataDirectory())) {}

std::string Zi3v::ProgramPath(const std::string& relativeName) const {
    return JoinPath(platform.ProgramDirectory(), relativeName);
}

std::string Zi3v::SavePath(const std::string& relativeName) const {
    return JoinPath(saveDirectory, relativeName);
}

void Zi3v::FatalError(const std::string& text) {
    SkipOnFailure(
        [&] { platform.Windows().MessageBox(text, platform::MessageIcon::Error, APPLICATION_TITLE); });
    Shutdown();
    platform.Windows().EndProgram(1);
    // Not reached: the compiler does not take [[noreturn]] from a virtual call.
    throw ProgramEnded{1};
}
