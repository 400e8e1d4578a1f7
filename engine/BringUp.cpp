// Device bring-up in the order the start screen calls it, and the shutdown
// that every end of the program runs first. Each Init step is one
// SkipOnFailure statement: any refused call, or a step that finds it cannot
// go on, gives false; what was made so far stays.
#include <algorithm>

#include "engine/Math.h"
#include "engine/Zi3v.h"

using namespace platform;

void Zi3v::ChooseDevice() {
    DeviceType = DEVICE_NONE;
    for (const std::string& guid : DDraw->GetDevicesEnum()) {
        if (guid == GUID_RGB_DEVICE) {
            DeviceType = DEVICE_SOFTWARE;
            DeviceGuid = guid;
        } else if (guid == GUID_HAL_DEVICE) {
            DeviceType = DEVICE_HARDWARE;
            DeviceGuid = guid;
            return;
        }
    }
}

void Zi3v::ListDisplayModes() {
    DisplayModes.clear();
    for (const DisplayMode& mode : DDraw->GetDisplayModesEnum()) {
        const auto size = std::make_pair(static_cast<int16_t>(mode.width), static_cast<int16_t>(mode.height));
        if (mode.height >= 480 &&
            std::find(DisplayModes.begin(), DisplayModes.end(), size) == DisplayModes.end()) {
            DisplayModes.push_back(size);
        }
    }
}

bool Zi3v::InitDirectX() {
    return SkipOnFailure([&] {
        DDraw = platform.CreateDisplay();
        DInput = platform.CreateInput();
        ChooseDevice();
        if (DeviceType == DEVICE_NONE) {
            return false;
        }
        ListDisplayModes();
        return !DisplayModes.empty();
    });
}

bool Zi3v::InitDirectDraw(const FontDesc& font) {
    return SkipOnFailure([&] {
        HudFont = font;
        Required(DDraw).SetCooperativeLevel(COOP_FULLSCREEN_EXCLUSIVE);
        DDraw->SetDisplayMode(ScreenSize.width, ScreenSize.height, 16);

        SurfaceDesc primaryDesc;
        primaryDesc.flags = DESC_CAPS_BACKBUFFERCOUNT;
        primaryDesc.caps = CAPS_PRIMARY_FLIP_CHAIN;
        primaryDesc.backBufferCount = 1;
        Primary = DDraw->CreateSurface(primaryDesc);
        Primary->SetFont(font);
        BackBuffer = Primary->GetAttachedSurface(CAPS_BACKBUFFER);
        BackBuffer->SetFont(font);

        // Depth only: a format that also carries stencil bits is passed over.
        const std::vector<PixelFormat> formats = DDraw->GetEnumZBufferFormats(DeviceGuid);
        const auto depthOnly = std::find_if(formats.begin(), formats.end(), [](const PixelFormat& format) {
            return format.flags == PIXEL_FORMAT_ZBUFFER;
        });
        if (depthOnly == formats.end()) {
            return false;
        }
        SurfaceDesc zDesc;
        zDesc.flags = DESC_ZBUFFER;
        zDesc.caps = CAPS_ZBUFFER;
        zDesc.width = ScreenSize.width;
        zDesc.height = ScreenSize.height;
        zDesc.pixelFormat = *depthOnly;
        BackBuffer->AddAttachedSurface(DDraw->CreateSurface(zDesc));
        return true;
    });
}

bool Zi3v::InitDirect3D() {
    return SkipOnFailure([&] {
        Device = Required(DDraw).CreateDevice(DeviceGuid, Required(BackBuffer));
        Device->SetViewport(Viewport{0, 0, ScreenSize.width, ScreenSize.height, 0.0f, 1.0f});
        ClearRect = Rect{0, 0, ScreenSize.width, ScreenSize.height};
        Device->SetTextureStageState(0, TEXTURESTAGE_MAGFILTER, TEXTUREFILTER_LINEAR);
        Device->SetTextureStageState(0, TEXTURESTAGE_MINFILTER, TEXTUREFILTER_LINEAR);
        Device->SetRenderState(RENDERSTATE_AMBIENT, CreateColorRGB(0.2f, 0.2f, 0.2f));
        return true;
    });
}

void Zi3v::CreateInputDevice(int32_t type, const std::string& missingMessage, const std::string& guid,
                             int32_t dataFormat, std::shared_ptr<InputDevice>& device) {
    if (Required(DInput).GetDeviceCount(type) == 0) {
        FatalError(missingMessage);
    }
    device = DInput->CreateDevice(guid);
    device->SetCommonDataFormat(dataFormat);
    device->SetCooperativeLevel(INPUT_COOP_NONEXCLUSIVE_BACKGROUND);
}

bool Zi3v::InitDirectInput() {
    return SkipOnFailure([&] {
        CreateInputDevice(INPUT_DEVICE_MOUSE, "The system couldn't find a mouse.", GUID_SYSMOUSE,
                          DATA_FORMAT_MOUSE, Mouse);
        CreateInputDevice(INPUT_DEVICE_KEYBOARD, "The system couldn't find a keyboard.", GUID_SYSKEYBOARD,
                          DATA_FORMAT_KEYBOARD, Keyboard);
        Keyboard->Acquire();
        return true;
    });
}

bool Zi3v::InitDirectSound() {
    return SkipOnFailure([&] {
        DSound = platform.CreateSound();
        DSound->SetCooperativeLevel(SOUND_COOP_NORMAL);
        ShootSound = DSound->CreateSoundBufferFromFile(ProgramPath("\\Sounds\\Shoot.wav"));
        WalkSound = DSound->CreateSoundBufferFromFile(ProgramPath("\\Sounds\\Walk.wav"));
        return true;
    });
}

void Zi3v::ShutdownDirectX() {
    SkipOnFailure([&] { platform.Windows().ShowCursor(true); });
    SkipOnFailure([&] { Required(Keyboard).Unacquire(); });
    SkipOnFailure([&] { Required(Mouse).Unacquire(); });
    SkipOnFailure([&] { Required(DDraw).RestoreDisplayMode(); });
    SkipOnFailure([&] { Required(DDraw).SetCooperativeLevel(COOP_NORMAL_EXCLUSIVE); });
    ReleaseObjects();
}

void Zi3v::ReleaseObjects() {
    WalkSound.reset();
    ShootSound.reset();
    DSound.reset();
    Keyboard.reset();
    Mouse.reset();
    DInput.reset();
    Device.reset();
    BackBuffer.reset();
    Primary.reset();
    DDraw.reset();
}
