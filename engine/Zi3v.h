#pragma once
// The engine module: owns every platform object of the program and the
// screen state, brings the screen, renderer, input and sound up in a fixed
// order, hands out the renderer's light slots and draws meshes through the
// camera.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Drawing.h"
#include "engine/Types.h"
#include "engine/platform/Platform.h"

struct ScreenSizeValue {
    int16_t width = 0;
    int16_t height = 0;
};

class Zi3v {
public:
    explicit Zi3v(platform::Platform& platform);

    // The platform's desktop, clock and random services.
    platform::Platform& Platform() const { return platform; }
    // The program's directory joined with a relative name written with
    // backslashes, such as "\Objects\Landscape.obj".
    std::string ProgramPath(const std::string& relativeName) const;
    // Where the files that the program writes are kept, decided once when
    // the engine is made (engine/SaveLocation.h): the program's directory,
    // or the per-user data folder for an installed copy.
    const std::string& SaveDirectory() const { return saveDirectory; }
    // SaveDirectory() joined with a relative name such as "\Data\Setting.dat".
    std::string SavePath(const std::string& relativeName) const;

    // Bring-up in this order, each step true on success, and the shutdown
    // that runs before every end of the program.
    bool ProbeScreen();
    bool OpenScreen(const platform::FontDesc& font);
    bool CreateRenderer();
    bool OpenInput();
    bool OpenSound();
    void Shutdown();

    // Light slots of the renderer.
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
    // Shutdown and the end of the program.
    [[noreturn]] void FatalError(const std::string& text);

    // Module state, read by the game and the start screen.
    std::shared_ptr<platform::Screen> Screen;
    std::shared_ptr<platform::Surface> Primary;
    std::shared_ptr<platform::Surface> BackBuffer;
    std::shared_ptr<platform::Renderer> Renderer;
    platform::Rect ClearRect;
    // The renderer kind ProbeScreen chose; none when the screen offers none.
    std::optional<platform::RendererKind> ChosenRenderer;
    std::vector<std::pair<int16_t, int16_t>> DisplayModes;
    ScreenSizeValue ScreenSize;
    std::shared_ptr<platform::Keyboard> Keyboard;
    std::shared_ptr<platform::Mouse> Mouse;
    std::shared_ptr<platform::SoundEffect> ShootSound;
    std::shared_ptr<platform::SoundEffect> WalkSound;
    int16_t NextLightIndex = 0;
    // The font of all screen text, handed over by OpenScreen.
    platform::FontDesc HudFont;

private:
    void ChooseRenderer();
    void ListDisplayModes();
    void ReleaseObjects();

    platform::Platform& platform;
    std::shared_ptr<platform::Input> input;
    std::shared_ptr<platform::Sound> sound;
    std::string saveDirectory;
    // Reused for every draw so that drawing a frame allocates nothing.
    std::vector<Vertex> worldVertices;
};

inline constexpr const char* APPLICATION_TITLE = "Tarvex";
