#pragma once
// The real platform as the engine meets it, keeping hold of the flip chain
// and the renderer that the engine makes through it, so that a display test
// can draw with them directly and read back what they hold.
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace displaytest {

class TappedPlatform : public platform::Platform {
public:
    explicit TappedPlatform(std::unique_ptr<platform::Platform> real) : real(std::move(real)) {}

    std::shared_ptr<platform::Screen> OpenScreen() override;
    std::shared_ptr<platform::Input> OpenInput() override { return real->OpenInput(); }
    std::shared_ptr<platform::Sound> OpenSound() override { return real->OpenSound(); }
    platform::WindowSystem& Windows() override { return real->Windows(); }
    platform::Clock& GameClock() override { return real->GameClock(); }
    platform::RandomSource& Random() override { return real->Random(); }
    std::string ProgramDirectory() const override { return real->ProgramDirectory(); }
    std::string UserDataDirectory() const override { return real->UserDataDirectory(); }

    // The last flip chain's visible surface and back buffer, and the last
    // renderer; each fails the test's statement when none was made.
    platform::Surface& Visible() const;
    platform::Surface& Back() const;
    platform::Renderer& Renderer() const;
    // Whether the engine has made its renderer yet.
    bool HasRenderer() const { return renderer != nullptr; }

private:
    class TappedScreen;

    std::unique_ptr<platform::Platform> real;
    std::shared_ptr<platform::Surface> visible;
    std::shared_ptr<platform::Renderer> renderer;
};

}  // namespace displaytest
