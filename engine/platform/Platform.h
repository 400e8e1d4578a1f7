#pragma once
// The services the engine drives, in the words of this platform: a screen
// that goes full screen and flips a back buffer, surfaces that take text,
// lines and pictures, a renderer drawing lit textured triangles, keyboard and
// mouse read as states, looping sound effects, the desktop (windows, events,
// message boxes), a clock and a random source. Two implementations exist: the
// real one on SDL2, OpenGL, SDL2_ttf, SDL2_mixer and FLTK
// (engine/platform/sdl), and an in-memory one for tests
// (engine/platform/test). Every refused call throws platform::PlatformError.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Failure.h"
#include "engine/Types.h"
#include "engine/platform/ControlNames.h"

namespace platform {

// The kinds of renderer a screen can offer. Hardware wins wherever it is
// listed; software is taken only without it.
enum class RendererKind : int32_t { Software = 0, Hardware = 1 };
// "Software" or "Hardware", for logs and the start window's device line.
const char* RendererKindName(RendererKind kind);

// What a bitmap loaded from a file is for: a renderer texture, or a
// picture copied whole onto a surface (the menu background).
enum class BitmapUse { Texture, Picture };

enum class TransformKind { View, Projection };

// Which faces the renderer drops; the numbers are those the object files
// store.
inline constexpr uint32_t CULL_NONE = 1;
inline constexpr uint32_t CULL_CLOCKWISE = 2;
inline constexpr uint32_t CULL_COUNTERCLOCKWISE = 3;

// What Renderer::Clear clears.
inline constexpr uint32_t CLEAR_TARGET = 1;
inline constexpr uint32_t CLEAR_DEPTH = 2;

// Keyboard scan codes used by the game.
inline constexpr int KEY_ESCAPE = 1;
inline constexpr int KEY_RETURN = 28;
inline constexpr int KEY_NUMPAD_ENTER = 156;
inline constexpr int KEY_UP = 200;
inline constexpr int KEY_LEFT = 203;
inline constexpr int KEY_RIGHT = 205;
inline constexpr int KEY_DOWN = 208;
// The replay viewer's keys besides the arrows and Escape; the pad's
// shoulder buttons press the keypad's + and -.
inline constexpr int KEY_MINUS = 12;
inline constexpr int KEY_EQUALS = 13;
inline constexpr int KEY_SPACE = 57;
inline constexpr int KEY_NUMPAD_MINUS = 74;
inline constexpr int KEY_NUMPAD_PLUS = 78;

// Surface text colours are 0x00BBGGRR.
inline constexpr uint32_t COLOR_BLACK = 0;
inline constexpr uint32_t COLOR_RED = 255;
inline constexpr uint32_t COLOR_WHITE = 16777215;

// A depth buffer format the screen offers for a renderer kind. The game
// takes the first one without stencil bits.
struct DepthFormat {
    uint32_t depthBits = 0;
    uint32_t stencilBits = 0;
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

// One byte a scan code, non-zero while the key is down.
using KeyboardState = std::array<uint8_t, 256>;

// Movement since the previous read, then the buttons, non-zero while pressed.
struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    std::array<uint8_t, 4> buttons = {};
};

// A picture: the visible surface or the back buffer of the full-screen flip
// chain, or a bitmap loaded from a file.
class Surface {
public:
    virtual ~Surface() = default;
    // The back buffer of a flip chain's visible surface.
    virtual std::shared_ptr<Surface> BackBuffer() = 0;
    // Gives this surface a depth buffer of that format, for the renderer
    // that will draw into it.
    virtual void AttachDepthBuffer(const DepthFormat& format) = 0;
    virtual void SetFont(const FontDesc& font) = 0;
    virtual void SetTextColor(uint32_t color) = 0;
    virtual uint32_t TextColor() const = 0;
    // Text with its top-left corner at (x, y), in the surface's font and text
    // colour, on a transparent background. UTF-8.
    virtual void DrawText(int32_t x, int32_t y, const std::string& text) = 0;
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    // Copies the whole source over the whole of this surface, scaling it.
    virtual void CopyFrom(Surface& source) = 0;
    // On the visible surface: shows the back buffer's picture, the two
    // exchange roles. Never waits for the display.
    virtual void Flip() = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
};

// Draws lit, textured triangle lists into the back buffer it was made for.
// Lights live in numbered slots that keep their light and switch until
// changed.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void SetViewport(const Viewport& viewport) = 0;
    virtual void SetLinearFiltering() = 0;
    // 0x00RRGGBB, as CreateColorRGB packs it.
    virtual void SetAmbientLight(uint32_t color) = 0;
    virtual void SetCullMode(uint32_t mode) = 0;
    virtual void SetTransform(TransformKind kind, const Matrix& matrix) = 0;
    virtual void SetLight(int32_t slot, const LightRecord& light) = 0;
    virtual LightRecord GetLight(int32_t slot) = 0;
    virtual void EnableLight(int32_t slot, bool on) = 0;
    virtual bool IsLightEnabled(int32_t slot) = 0;
    // A pinned slot (the level's own lights) shades whenever it is enabled;
    // the other enabled slots share the room that is left, newest first
    // (SelectShadingLights, engine/platform/LightSelection.h).
    virtual void PinLight(int32_t slot, bool pinned) = 0;
    virtual bool IsLightPinned(int32_t slot) = 0;
    virtual void SetMaterial(const MaterialRecord& material) = 0;
    // A null texture draws untextured.
    virtual void SetTexture(const std::shared_ptr<Surface>& texture) = 0;
    // Refused when the renderer can take no texture at all.
    virtual void CheckTextureSupport() = 0;
    virtual void BeginScene() = 0;
    virtual void Clear(const Rect& rect, uint32_t flags, uint32_t color, float depth) = 0;
    virtual void DrawTriangles(const Vertex* vertices, int32_t count) = 0;
    virtual void EndScene() = 0;
};

// PaceFlips without any cap.
inline constexpr int32_t UNPACED_FLIPS = -1;

// The program's screen: its modes, full screen and back, the flip chain,
// bitmaps, and the renderers that can draw into it.
class Screen {
public:
    virtual ~Screen() = default;
    virtual std::vector<DisplayMode> ListModes() = 0;
    virtual std::vector<RendererKind> ListRenderers() = 0;
    // Covers the screen with the program's window at that size.
    virtual void EnterFullScreen(int32_t width, int32_t height) = 0;
    // Gives the desktop its own mode back.
    virtual void LeaveFullScreen() = 0;
    // The visible surface with one back buffer behind it.
    virtual std::shared_ptr<Surface> CreateFlipChain() = 0;
    virtual std::vector<DepthFormat> ListDepthFormats(RendererKind kind) = 0;
    virtual std::shared_ptr<Surface> LoadBitmap(const std::string& path, BitmapUse use) = 0;
    virtual std::shared_ptr<Renderer> CreateRenderer(RendererKind kind, Surface& target) = 0;

    // The player's frame-rate cap for the flips of the visible surface: at
    // most `framesPerSecond` a second and never more than TOP_FRAME_RATE
    // (RoundPace.h; 0: no cap below it), and with `vsync` besides one flip
    // a refresh of the display. UNPACED_FLIPS lifts every cap, for timing
    // the drawing of a recording (--timedemo), which records nothing. The
    // flip waits by the backend's own steady clock, never the game's.
    // Never throws.
    virtual void PaceFlips(int32_t framesPerSecond, bool vsync) = 0;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Keys pressed and released since the last read still read as down once.
    virtual void Read(KeyboardState& keys) = 0;
};

class Mouse {
public:
    virtual ~Mouse() = default;
    // While captured the pointer is hidden and held, and movement is read
    // as relative counts.
    virtual void Capture() = 0;
    virtual void Release() = 0;
    // Movement since the last read and the buttons now.
    virtual void Read(MouseState& state) = 0;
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

// What a round's controls do, chosen by the player. The backend folds them
// into the keys and counts the game reads, only while the mouse is
// captured for a round: the game reads the same arrows, Escape and mouse
// button 0 whatever is bound, and the menus keep Up, Down, Return and
// Escape. The defaults are the game's own controls.
enum class RoundAction : size_t { Forward, Back, Left, Right, Fire, End, Count };
inline constexpr size_t ROUND_ACTION_COUNT = static_cast<size_t>(RoundAction::Count);

struct InputSettings {
    // The controls that press each action, in RoundAction's order. Escape
    // always ends a round as well.
    std::array<std::vector<Control>, ROUND_ACTION_COUNT> bindings = {{
        {{Control::Device::Key, KEY_UP}},
        {{Control::Device::Key, KEY_DOWN}},
        {{Control::Device::Key, KEY_LEFT}},
        {{Control::Device::Key, KEY_RIGHT}},
        {{Control::Device::MouseButton, 0}},
        {{Control::Device::Key, KEY_ESCAPE}},
    }};
    // Counts of the game's mouse per count of the real one; the fractions
    // carry over to the next read.
    float mouseSensitivity = 1.0f;
    bool invertMouse = false;
    // Full turns a second with the right stick at full tilt.
    float padLookSpeed = 1.0f;
    bool invertPad = false;
    bool rumble = true;
    // The pad controls that fire and end a round, by SDL's names
    // (ControlNames.h).
    std::vector<std::string> padFire = {"righttrigger", "a"};
    std::vector<std::string> padEnd = {"start", "back"};
};

// Gamepads are read through the keyboard and the mouse: the backend folds
// them into the keys and counts the game polls.
class Input {
public:
    virtual ~Input() = default;
    virtual int32_t CountKeyboards() = 0;
    virtual int32_t CountMice() = 0;
    virtual std::shared_ptr<Keyboard> OpenKeyboard() = 0;
    virtual std::shared_ptr<Mouse> OpenMouse() = 0;
    virtual PadPresses TakePadPresses() = 0;
    // Shakes every gamepad that can, at a strength from 0 to 1; a stronger
    // rumble still running is not cut short. Never throws.
    virtual void Rumble(float strength, uint32_t milliseconds) = 0;

    // The player's options. Takes effect at the next read; never throws.
    // Not a call of the game's rounds: what it changes is below the keys
    // and counts the game reads, so a recording neither holds nor needs it.
    virtual void ApplySettings(const InputSettings& settings) = 0;

    // The next key, mouse button or pad button pressed within
    // `milliseconds`, by its name (ControlNames.h; a pad's by SDL's name),
    // for the Options screen to bind; none when nothing was pressed in
    // time. What was held before the call does not count. Never made
    // during a round, never throws.
    virtual std::optional<std::string> NextControl(uint32_t milliseconds) = 0;
};

class SoundEffect {
public:
    virtual ~SoundEffect() = default;
    // Plays from the current position, looping; a playing effect goes on
    // undisturbed.
    virtual void PlayLooping() = 0;
    // Stops and keeps the position.
    virtual void Stop() = 0;
    virtual void Rewind() = 0;
};

class Sound {
public:
    virtual ~Sound() = default;
    // The whole wave file, ready to play.
    virtual std::shared_ptr<SoundEffect> LoadEffect(const std::string& path) = 0;

    // The player's volume for every effect, from 0 (silent) to 1 (as
    // recorded, the default). Never throws.
    virtual void SetVolume(float share) = 0;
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
    // screen: it lists its modes and the full-screen window covers it. Until
    // this is called, the first screen is the program's.
    virtual void ChooseScreenAt(int32_t x, int32_t y) = 0;
    // Called from ProcessEvents when the desktop asks the program to close,
    // and when the program is told to end by a signal (SIGTERM, SIGINT,
    // SIGHUP) wherever it waits: in ProcessEvents, the start window or a
    // message box.
    virtual void SetQuitHandler(std::function<void()> handler) = 0;
    // Does not return: the real program exits, the test backend throws
    // ProgramEnded.
    [[noreturn]] virtual void EndProgram(int status) = 0;

    // Sleeps until an event of the desktop or of an input device is
    // pending, or `milliseconds` have passed, so that a screen waiting for
    // a key takes no processor time; it takes no event. Returns at once on
    // the backends without a desktop. Never made during a round.
    virtual void WaitForEvent(uint32_t milliseconds) = 0;
    // One pass of a wait for a held key to be let go: sleeps, by the
    // backend's steady clock, until HELD_KEY_PASS (RoundPace.h) has passed
    // since the previous pass, whatever events arrive meanwhile (they wait
    // for the next ProcessEvents), so that a hold costs a few hundred
    // passes a second on any machine. Made during a round but never
    // recorded; a recording played back skips it. Returns at once on the
    // backends without a desktop. Never throws.
    virtual void RestBeforeNextPass() = 0;

    // From now on the render window is a movable window of width x height
    // (0: the picture's own size) showing the picture letterboxed, instead
    // of covering the screen, and the pointer hides only while the mouse is
    // captured. Made once, before the screen is opened; never throws.
    virtual void UseWindow(int32_t width, int32_t height) = 0;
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

// The root object: opens the screen, input and sound, and hands out the
// desktop, clock and random services.
class Platform {
public:
    virtual ~Platform() = default;
    virtual std::shared_ptr<Screen> OpenScreen() = 0;
    virtual std::shared_ptr<Input> OpenInput() = 0;
    virtual std::shared_ptr<Sound> OpenSound() = 0;
    virtual WindowSystem& Windows() = 0;
    virtual Clock& GameClock() = 0;
    virtual RandomSource& Random() = 0;
    // Folder that holds the program and its data folders.
    virtual std::string ProgramDirectory() const = 0;
    // The per-user data folder of the program ($XDG_DATA_HOME/tarvex), where
    // an installed copy keeps its saves; empty when there is none. Only read,
    // never created, by the platform.
    virtual std::string UserDataDirectory() const = 0;
};

}  // namespace platform
