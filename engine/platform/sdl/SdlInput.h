#pragma once
// Keyboard and mouse polled from the state SDL's events built up. Every
// read first takes in pending events, so a read is never out of date.
#include <memory>

#include "engine/platform/Platform.h"

namespace sdlplatform {

class Session;

class SdlInputDevice : public platform::InputDevice {
public:
    SdlInputDevice(std::shared_ptr<Session> session, bool isMouse);
    ~SdlInputDevice() override;

    void SetCommonDataFormat(int32_t format) override;
    void SetCooperativeLevel(int32_t flags) override;
    void Acquire() override;
    void Unacquire() override;
    void GetDeviceStateKeyboard(platform::KeyboardState& keys) override;
    void GetDeviceStateMouse(platform::MouseState& state) override;

private:
    void RequireReadable(int32_t format) const;

    std::shared_ptr<Session> session;
    bool isMouse;
    int32_t dataFormat = 0;
    bool acquired = false;
};

class SdlInput : public platform::Input {
public:
    explicit SdlInput(std::shared_ptr<Session> session) : session(std::move(session)) {}

    int32_t GetDeviceCount(int32_t type) override;
    std::shared_ptr<platform::InputDevice> CreateDevice(const std::string& guid) override;
    // Takes in pending events first: the start window's loop pumps none.
    platform::PadPresses TakePadPresses() override;
    void Rumble(float strength, uint32_t milliseconds) override;

private:
    std::shared_ptr<Session> session;
};

}  // namespace sdlplatform
