#include "engine/Zi3v.h"

#include <algorithm>

Zi3v::Zi3v(platform::Platform& platform) : platform(platform) {}

std::string Zi3v::ProgramPath(const std::string& relativeName) const {
    std::string relative = relativeName;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::string directory = platform.ProgramDirectory();
    if (!directory.empty() && directory.back() == '/' && !relative.empty() && relative.front() == '/') {
        directory.pop_back();
    }
    return directory + relative;
}

void Zi3v::FatalError(const std::string& text) {
    SkipOnFailure([&] { platform.Windows().MessageBox(text, platform::MessageIcon::Error, APPLICATION_TITLE); });
    ShutdownDirectX();
    platform.Windows().EndProgram(1);
    // Not reached: the compiler does not take [[noreturn]] from a virtual call.
    throw ProgramEnded{1};
}
