#pragma once
// The services the engine drives: full-screen display with surfaces, a 3D
// device, keyboard and mouse, sound buffers, the window system, a clock and
// a random source. Two implementations exist: the real one on SDL2, OpenGL,
// SDL2_ttf, SDL2_mixer and FLTK (engine/platform/sdl), and an in-memory one
// for tests (engine/platform/test). Every refused call throws
// platform::PlatformError.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Failure.h"
#include "engine/Types.h"

namespace platform {

// Surface capability and description flags the engine passes on.
inline constexpr uint32_t CAPS_BACKBUFFER = 4;
inline constexpr uint32_t CAPS_OFFSCREENPLAIN = 64;
inline constexpr uint32_t CAPS_TEXTURE = 4096;
inline constexpr uint32_t CAPS_PRIMARY_FLIP_CHAIN = 0x2218;
inline constexpr uint32_t CAPS_ZBUFFER = 0x20000;
inline constexpr uint32_t DESC_CAPS_BACKBUFFERCOUNT = 33;
inline constexpr uint32_t DESC_ZBUFFER = 0x1007;
inline constexpr uint32_t PIXEL_FORMAT_ZBUFFER = 1024;

// Cooperative levels.
inline constexpr int32_t COOP_FULLSCREEN_EXCLUSIVE = 17;
inline constexpr int32_t COOP_NORMAL_EXCLUSIVE = 24;

// 3D device constants.
inline constexpr int32_t TRANSFORM_VIEW = 2;
inline constexpr int32_t TRANSFORM_PROJECTION = 3;
inline constexpr int32_t RENDERSTATE_CULLMODE = 22;
inline constexpr int32_t RENDERSTATE_AMBIENT = 139;
inline constexpr int32_t TEXTURESTAGE_MAGFILTER = 16;
inline constexpr int32_t TEXTURESTAGE_MINFILTER = 17;
inline constexpr int32_t TEXTUREFILTER_LINEAR = 2;
inline constexpr uint32_t CULL_NONE = 1;
inline constexpr uint32_t CULL_CLOCKWISE = 2;
inline constexpr uint32_t CULL_COUNTERCLOCKWISE = 3;
inline constexpr uint32_t CLEAR_TARGET = 1;
inline constexpr uint32_t CLEAR_ZBUFFER = 2;
inline constexpr int32_t PRIMITIVE_TRIANGLELIST = 4;
inline constexpr uint32_t VERTEX_FORMAT_POSITION_NORMAL_TEX1 = 274;

// Input device types and formats.
inline constexpr int32_t INPUT_DEVICE_MOUSE = 2;
inline constexpr int32_t INPUT_DEVICE_KEYBOARD = 3;
inline constexpr int32_t DATA_FORMAT_KEYBOARD = 1;
inline constexpr int32_t DATA_FORMAT_MOUSE = 2;
inline constexpr int32_t INPUT_COOP_NONEXCLUSIVE_BACKGROUND = 10;
inline constexpr int32_t SOUND_COOP_NORMAL = 1;
inline constexpr int32_t SOUND_PLAY_LOOPING = 1;

// Keyboard scan codes used by the game.
inline constexpr int KEY_ESCAPE = 1;
inline constexpr int KEY_RETURN = 28;
inline constexpr int KEY_NUMPAD_ENTER = 156;
inline constexpr int KEY_UP = 200;
inline constexpr int KEY_LEFT = 203;
inline constexpr int KEY_RIGHT = 205;
inline constexpr int KEY_DOWN = 208;

// Surface text colours are 0x00BBGGRR.
inline constexpr uint32_t COLOR_BLACK = 0;
inline constexpr uint32_t COLOR_RED = 255;
inline constexpr uint32_t COLOR_WHITE = 16777215;

inline const std::string GUID_HAL_DEVICE = "IID_IDirect3DHALDevice";
inline const std::string GUID_RGB_DEVICE = "IID_IDirect3DRGBDevice";
inline const std::string GUID_SYSMOUSE = "GUID_SysMouse";
inline const std::string GUID_SYSKEYBOARD = "GUID_SysKeyboard";

struct PixelFormat {
    uint32_t flags = 0;
    uint32_t depthBits = 0;
    uint32_t stencilBits = 0;
};

struct SurfaceDesc {
    uint32_t flags = 0;
    uint32_t caps = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t backBufferCount = 0;
    PixelFormat pixelFormat;
};

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t refreshRate = 0;
};

struct FontDesc {
    std::string name;
    float pointSize = 0.0f;
    bool bold = false;
    bool underline = false;
};

struct Viewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

struct Rect {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

using KeyboardState = std::array<uint8_t, 256>;

struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    std::array<uint8_t, 4> buttons = {};
};

// A picture in video memory: the visible surface, the back buffer, a
// z-buffer, a bitmap loaded from a file or a texture.
class Surface {
public:
    virtual ~Surface() = default;
    virtual std::shared_ptr<Surface> GetAttachedSurface(uint32_t caps) = 0;
    virtual void AddAttachedSurface(const std::shared_ptr<Surface>& surface) = 0;
    virtual void SetFont(const FontDesc& font) = 0;
    virtual void SetForeColor(uint32_t color) = 0;
    virtual uint32_t GetForeColor() const = 0;
    // Text with its top-left corner at (x, y), in the surface's font and fore
    // colour, on a transparent background. UTF-8.
    virtual void DrawText(int32_t x, int32_t y, const std::string& text) = 0;
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    // Copies the whole source over the whole of this surface, scaling it.
    virtual void Blt(Surface& source) = 0;
    // On the visible surface: shows the back buffer's picture, the two
    // exchange roles. Never waits for the display.
    virtual void Flip() = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
};

class Device {
public:
    virtual ~Device() = default;
    virtual void SetViewport(const Viewport& viewport) = 0;
    virtual void SetTextureStageState(int32_t stage, int32_t state, int32_t value) = 0;
    virtual void SetRenderState(int32_t state, uint32_t value) = 0;
    virtual void SetTransform(int32_t type, const Matrix& matrix) = 0;
    virtual void SetLight(int32_t index, const LightRecord& light) = 0;
    virtual LightRecord GetLight(int32_t index) = 0;
    virtual void LightEnable(int32_t index, bool on) = 0;
    virtual bool GetLightEnable(int32_t index) = 0;
    virtual void SetMaterial(const MaterialRecord& material) = 0;
    // A null texture draws untextured.
    virtual void SetTexture(int32_t stage, const std::shared_ptr<Surface>& texture) = 0;
    virtual std::vector<PixelFormat> GetTextureFormatsEnum() = 0;
    virtual void BeginScene() = 0;
    virtual void Clear(const std::vector<Rect>& rects, uint32_t flags, uint32_t color, float z,
                       uint32_t stencil) = 0;
    virtual void DrawPrimitive(int32_t primitiveType, uint32_t vertexFormat, const Vertex* vertices,
                               int32_t count) = 0;
    virtual void EndScene() = 0;
};

// The full-screen display and the 3D devices that can draw into it.
class Display {
public:
    virtual ~Display() = default;
    virtual void SetCooperativeLevel(int32_t flags) = 0;
    virtual void SetDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel) = 0;
    virtual void RestoreDisplayMode() = 0;
    virtual std::vector<DisplayMode> GetDisplayModesEnum() = 0;
    virtual std::shared_ptr<Surface> CreateSurface(const SurfaceDesc& desc) = 0;
    virtual std::shared_ptr<Surface> CreateSurfaceFromFile(const std::string& path,
                                                           const SurfaceDesc& desc) = 0;
    virtual std::vector<std::string> GetDevicesEnum() = 0;
    virtual std::vector<PixelFormat> GetEnumZBufferFormats(const std::string& guid) = 0;
    virtual std::shared_ptr<Device> CreateDevice(const std::string& guid, Surface& renderTarget) = 0;
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    virtual void SetCommonDataFormat(int32_t format) = 0;
    virtual void SetCooperativeLevel(int32_t flags) = 0;
    virtual void Acquire() = 0;
    virtual void Unacquire() = 0;
    // Keys pressed and released since the last read still read as down once.
    virtual void GetDeviceStateKeyboard(KeyboardState& keys) = 0;
    // Movement since the last read and the buttons now.
    virtual void GetDeviceStateMouse(MouseState& state) = 0;
};

// Gamepad buttons pressed since the last look, for the windows that read no
// keys of the game's (the start window): A, B, and up or down on the d-pad
// or the left stick.
struct PadPresses {
    bool a = false;
    bool b = false;
    bool up = false;
    bool down = false;
};

// Gamepads are read through the keyboard and the mouse: the backend folds
// them into the keys and counts the game polls.
class Input {
public:
    virtual ~Input() = default;
    virtual int32_t GetDeviceCount(int32_t type) = 0;
    virtual std::shared_ptr<InputDevice> CreateDevice(const std::string& guid) = 0;
    virtual PadPresses TakePadPresses() = 0;
    // Shakes every gamepad that can, at a strength from 0 to 1; a stronger
    // rumble still running is not cut short. Never throws.
    virtual void Rumble(float strength, uint32_t milliseconds) = 0;
};

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    // Plays from the current position; a playing buffer goes on undisturbed.
    virtual void Play(int32_t flags) = 0;
    // Stops and keeps the position.
    virtual void Stop() = 0;
    virtual void SetCurrentPosition(int32_t position) = 0;
};

class Sound {
public:
    virtual ~Sound() = default;
    virtual void SetCooperativeLevel(int32_t level) = 0;
    virtual std::shared_ptr<SoundBuffer> CreateSoundBufferFromFile(const std::string& path) = 0;
};

enum class MessageIcon { Error, Information };

// The desktop side: the full-screen focus window, pending events, message
// boxes, the mouse cursor and the end of the program.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    virtual void ShowRenderWindow() = 0;
    virtual void ProcessEvents() = 0;
    virtual void MessageBox(const std::string& text, MessageIcon icon, const std::string& title) = 0;
    virtual void ShowCursor(bool visible) = 0;
    // The screen that holds the desktop point (x, y) becomes the program's
    // screen: the display lists its modes and the full-screen display
    // covers it. Until this is called, the first screen is the program's.
    virtual void ChooseScreenAt(int32_t x, int32_t y) = 0;
    // Called from ProcessEvents when the desktop asks the program to close,
    // and when the program is told to end by a signal (SIGTERM, SIGINT,
    // SIGHUP) wherever it waits: in ProcessEvents, the start window or a
    // message box.
    virtual void SetQuitHandler(std::function<void()> handler) = 0;
    // Does not return: the real program exits, the test backend throws
    // ProgramEnded.
    [[noreturn]] virtual void EndProgram(int status) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual float SecondsSinceMidnight() = 0;
};

// Uniform numbers in [0, 1), never 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Seed(float seed) = 0;
    virtual float Next() = 0;
};

// The X window class (WM_CLASS) of every window of the program, the start
// window and the game window alike; the desktop entry's StartupWMClass.
inline constexpr const char* WINDOW_CLASS = "Tarvex";
// The program's window icon, relative to the program's directory.
inline constexpr const char* WINDOW_ICON_FILE = "Start/Icon.bmp";

// The root object: creates the display, input and sound services and hands
// out the desktop, clock and random services.
class Platform {
public:
    virtual ~Platform() = default;
    virtual std::shared_ptr<Display> CreateDisplay() = 0;
    virtual std::shared_ptr<Input> CreateInput() = 0;
    virtual std::shared_ptr<Sound> CreateSound() = 0;
    virtual WindowSystem& Windows() = 0;
    virtual Clock& GameClock() = 0;
    virtual RandomSource& Random() = 0;
    // Folder that holds the program and its data folders.
    virtual std::string ProgramDirectory() const = 0;
    // The per-user data folder of the program ($XDG_DATA_HOME/tarvex), where
    // an installed copy keeps its saves (engine/SaveLocation.h); empty when
    // there is none. Only read, never created, by the platform.
    virtual std::string UserDataDirectory() const;
};

}  // namespace platform
