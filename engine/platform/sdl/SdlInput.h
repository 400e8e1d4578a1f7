#pragma once
// Keyboard and mouse polled from the state SDL's events built up. Every
// read first takes in pending events, so a read is never out of date.
#include <memory>

#include "engine/platform/Platform.h"

namespace sdlplatform {

class Session;

// Reads from the moment it is opened: what was pressed before does not
// count.
class SdlKeyboard : public platform::Keyboard {
public:
    explicit SdlKeyboard(std::shared_ptr<Session> session);

    void Read(platform::KeyboardState& keys) override;

private:
    std::shared_ptr<Session> session;
};

// Read only while captured.
class SdlMouse : public platform::Mouse {
public:
    explicit SdlMouse(std::shared_ptr<Session> session) : session(std::move(session)) {}
    ~SdlMouse() override;

    void Capture() override;
    void Release() override;
    void Read(platform::MouseState& state) override;

private:
    std::shared_ptr<Session> session;
    bool captured = false;
};

class SdlInput : public platform::Input {
public:
    explicit SdlInput(std::shared_ptr<Session> session) : session(std::move(session)) {}

    int32_t CountKeyboards() override;
    int32_t CountMice() override;
    std::shared_ptr<platform::Keyboard> OpenKeyboard() override;
    std::shared_ptr<platform::Mouse> OpenMouse() override;
    // Takes in pending events first: the start window's loop pumps none.
    platform::PadPresses TakePadPresses() override;
    void Rumble(float strength, uint32_t milliseconds) override;
    void ApplySettings(const platform::InputSettings& settings) override;
    std::optional<std::string> NextControl(uint32_t milliseconds) override;

private:
    std::shared_ptr<Session> session;
};

}  // namespace sdlplatform
