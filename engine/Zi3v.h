#pragma once
// The engine module: owns every platform object of the program and the
// screen state, brings the devices up in a fixed order, hands out the 3D
// device's light slots and draws meshes through the camera.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Drawing.h"
#include "engine/Types.h"
#include "engine/platform/Platform.h"

enum DeviceKind : int32_t {
    DEVICE_SOFTWARE = 0,
    DEVICE_HARDWARE = 1,
    DEVICE_NONE = 2,
};

struct ScreenSizeValue {
    int16_t width = 0;
    int16_t height = 0;
};

class Zi3v {
public:
    explicit Zi3v(platform::Platform& platform);

    platform::Platform& DX() const { return platform; }
    // The program's directory joined with a relative name written with
    // backslashes, such as "\Objects\Landscape.obj".
    std::string ProgramPath(const std::string& relativeName) const;
    // Where the files that the program writes are kept, decided once when
    // the engine is made (engine/SaveLocation.h): the program's directory,
    // or the per-user data folder for an installed copy.
    const std::string& SaveDirectory() const { return saveDirectory; }
    // SaveDirectory() joined with a relative name such as "\Data\Setting.dat".
    std::string SavePath(const std::string& relativeName) const;

    // Bring-up and shutdown.
    bool InitDirectX();
    bool InitDirectDraw(const platform::FontDesc& font);
    bool InitDirect3D();
    bool InitDirectInput();
    bool InitDirectSound();
    void ShutdownDirectX();

    // Light slots of the 3D device.
    int16_t AddLight(const LightRecord& light);
    void RemoveLight(int16_t index);
    void UpdateLight(int16_t index, const LightRecord& light);
    void EnableLight(int16_t index, bool on);

    // Camera and drawing.
    void SetProjection(float nearPlane, float farPlane);
    void SetCamera(const Vector3& eye, const Vector3& target);
    // What a mesh or a decal pool hands over is set out in engine/Drawing.h.
    void RenderObject(const DrawableMesh& object);
    void RenderEffectObject(const DrawableDecals& effect);

    // A fatal failure: error box titled with the application's name, then
    // ShutdownDirectX and the end of the program.
    [[noreturn]] void FatalError(const std::string& text);

    // Module state, read by the game and the start screen.
    std::shared_ptr<platform::Display> DDraw;
    std::shared_ptr<platform::Surface> Primary;
    std::shared_ptr<platform::Surface> BackBuffer;
    std::shared_ptr<platform::Device> Device;
    platform::Rect ClearRect;
    int32_t DeviceType = DEVICE_NONE;
    std::string DeviceGuid;
    std::vector<std::pair<int16_t, int16_t>> DisplayModes;
    ScreenSizeValue ScreenSize;
    std::shared_ptr<platform::Input> DInput;
    std::shared_ptr<platform::InputDevice> Keyboard;
    std::shared_ptr<platform::InputDevice> Mouse;
    std::shared_ptr<platform::Sound> DSound;
    std::shared_ptr<platform::SoundBuffer> ShootSound;
    std::shared_ptr<platform::SoundBuffer> WalkSound;
    int16_t NextLightIndex = 0;
    // The font of all screen text, handed over by InitDirectDraw.
    platform::FontDesc HudFont;

private:
    void ChooseDevice();
    void ListDisplayModes();
    void ReleaseObjects();
    void CreateInputDevice(int32_t type, const std::string& missingMessage, const std::string& guid,
                           int32_t dataFormat, std::shared_ptr<platform::InputDevice>& device);

    platform::Platform& platform;
    std::string saveDirectory;
    // Reused for every draw so that drawing a frame allocates nothing.
    std::vector<Vertex> worldVertices;
};

inline constexpr const char* APPLICATION_TITLE = "Tarvex";
