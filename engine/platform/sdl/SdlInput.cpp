#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/platform/sdl/Session.h"

using namespace platform;

namespace sdlplatform {

SdlInputDevice::SdlInputDevice(std::shared_ptr<Session> session, bool isMouse)
    : session(std::move(session)), isMouse(isMouse) {}

SdlInputDevice::~SdlInputDevice() {
    if (acquired) {
        Unacquire();
    }
}

void SdlInputDevice::SetCommonDataFormat(int32_t format) {
    if (format != (isMouse ? DATA_FORMAT_MOUSE : DATA_FORMAT_KEYBOARD)) {
        throw PlatformError("the data format does not suit the device");
    }
    dataFormat = format;
}

void SdlInputDevice::SetCooperativeLevel(int32_t) {
    // SDL delivers keys and motion to the focused render window; there is no
    // sharing with other programs to arrange.
}

void SdlInputDevice::Acquire() {
    if (dataFormat == 0) {
        throw PlatformError("a device needs its data format before it is acquired");
    }
    session->Pump();
    if (isMouse) {
        // Relative mode keeps the pointer in the window and reports raw
        // motion. Where the window system refuses it, motion events still
        // carry relative counts, so reading goes on.
        SDL_SetRelativeMouseMode(SDL_TRUE);
        session->Input().ForgetMouseHistory();
        session->Input().CaptureMouse(true);
    } else {
        session->Input().ForgetKeyboardHistory();
    }
    acquired = true;
}

void SdlInputDevice::Unacquire() {
    if (isMouse && acquired) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        session->Input().CaptureMouse(false);
    }
    acquired = false;
}

void SdlInputDevice::RequireReadable(int32_t format) const {
    if (dataFormat != format) {
        throw PlatformError("the device does not deliver that state");
    }
    if (!acquired) {
        throw PlatformError("the device is not acquired");
    }
}

void SdlInputDevice::GetDeviceStateKeyboard(KeyboardState& keys) {
    RequireReadable(DATA_FORMAT_KEYBOARD);
    session->Pump();
    session->Input().ReadKeyboard(keys);
}

void SdlInputDevice::GetDeviceStateMouse(MouseState& state) {
    RequireReadable(DATA_FORMAT_MOUSE);
    session->Pump();
    session->Input().ReadMouse(state);
}

// A desktop session always has a pointer and a keyboard, even a virtual one.
int32_t SdlInput::GetDeviceCount(int32_t type) {
    return type == INPUT_DEVICE_MOUSE || type == INPUT_DEVICE_KEYBOARD ? 1 : 0;
}

std::shared_ptr<InputDevice> SdlInput::CreateDevice(const std::string& guid) {
    if (guid == GUID_SYSMOUSE) {
        return std::make_shared<SdlInputDevice>(session, true);
    }
    if (guid == GUID_SYSKEYBOARD) {
        return std::make_shared<SdlInputDevice>(session, false);
    }
    throw PlatformError("no input device " + guid);
}

PadPresses SdlInput::TakePadPresses() {
    session->Pump();
    return session->Input().Pads().TakePresses();
}

void SdlInput::Rumble(float strength, uint32_t milliseconds) {
    session->Input().Pads().Rumble(strength, milliseconds);
}

}  // namespace sdlplatform
