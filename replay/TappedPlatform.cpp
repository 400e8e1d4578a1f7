/*
 * Wraps the platform's objects so that calls made on them reach a CallTap first, which decides
 * whether and when the real call runs. TappedPlatform wraps the windows, clock and random source
 * once, in its constructor; screen, input and sound are wrapped as they are opened, and these wrap
 * in turn the surfaces, renderers, devices and effects they hand out. The wrappers share one tap
 * by reference, so it must outlive them, and a TapSwitch in that place redirects even objects
 * already handed out. Where a call takes a surface, the wrapper is taken off again before the
 * platform beneath sees it. A few calls go straight down, past the tap.
 */
#include "replay/TappedPlatform.h"

#include <utility>

using namespace platform;

namespace replay {

namespace {

// Runs a call that returns something through the tap; a call the tap
// answers as failed throws, one it lets pass keeps the platform's answer.
template <typename Result, typename Real>
Result Through(CallTap& tap, Call call, Real&& real) {
    // Value-initialised, so the caller gets a defined answer even if the tap returns without
    // running the real call: 0, false, an empty list or a null pointer, depending on the type.
    Result result{};
    // The lambda refers to this function's locals, so the tap has to run it before Pass returns
    // and must not keep it for later.
    tap.Pass(call, [&] { result = real(); });
    return result;
}

// The tap's view of one surface. It shares ownership of the surface beneath, so that one lives at
// least as long as its wrapper does.
class TappedSurface : public Surface {
public:
    TappedSurface(std::shared_ptr<Surface> beneath, CallTap& tap) : beneath(std::move(beneath)), tap(tap) {}

    // The surface beneath a tapped one, for the calls that take a surface.
    static Surface& Beneath(Surface& surface) { return *static_cast<TappedSurface&>(surface).beneath; }
    // Keeps null as null, which lets a caller pass "no texture" down through SetTexture. Like the
    // overload above, it casts without a check: a surface that is not a TappedSurface would be
    // undefined behaviour, so wrapped and unwrapped surfaces must not be mixed.
    static std::shared_ptr<Surface> Beneath(const std::shared_ptr<Surface>& surface) {
        return surface ? static_cast<TappedSurface&>(*surface).beneath : nullptr;
    }

    // Hands out the same wrapper for as long as the platform answers with the same back buffer, so
    // the pointer the caller holds stays comparable and no object is made per frame. If the tap
    // does not run the real call, the wrapper of the last call is returned, or null if there was
    // none.
    std::shared_ptr<Surface> BackBuffer() override {
        tap.Pass(Call::SurfaceBackBuffer, [&] {
            auto back = beneath->BackBuffer();
            // A new wrapper is needed on the first call and whenever the surface beneath has
            // changed. Two calls that both find buffer A make one wrapper; a third that finds B
            // replaces it, and one that finds null clears it.
            if (!backBuffer || Beneath(backBuffer) != back) {
                backBuffer = back ? std::make_shared<TappedSurface>(back, tap) : nullptr;
            }
        });
        return backBuffer;
    }
    void AttachDepthBuffer(const DepthFormat& format) override {
        tap.Pass(Call::SurfaceAttachDepth, [&] { beneath->AttachDepthBuffer(format); });
    }
    void SetFont(const FontDesc& font) override {
        tap.Pass(Call::SurfaceSetFont, [&] { beneath->SetFont(font); });
    }
    void SetTextColor(uint32_t color) override {
        tap.Pass(Call::SurfaceSetTextColor, [&] { beneath->SetTextColor(color); });
    }
    // A plain reading that goes straight down: the tap does not hear of it, and the same holds for
    // Width and Height below.
    uint32_t TextColor() const override { return beneath->TextColor(); }
    void DrawText(int32_t x, int32_t y, const std::string& text) override {
        tap.Pass(Call::SurfaceDrawText, [&] { beneath->DrawText(x, y, text); });
    }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        tap.Pass(Call::SurfaceDrawLine, [&] { beneath->DrawLine(x1, y1, x2, y2); });
    }
    void CopyFrom(Surface& source) override {
        // The platform has to be given its own surface as the source, not the wrapper around it,
        // hence the unwrapping.
        tap.Pass(Call::SurfaceCopyFrom, [&] { beneath->CopyFrom(Beneath(source)); });
    }
    void Flip() override {
        // Comes before the flip, while the finished frame has not been shown yet. The tap gets the
        // surface beneath rather than this wrapper, so what it does with that surface does not
        // come back to it as further calls of the game.
        tap.BeforeFlip(*beneath);
        tap.Pass(Call::SurfaceFlip, [&] { beneath->Flip(); });
    }
    int32_t Width() const override { return beneath->Width(); }
    int32_t Height() const override { return beneath->Height(); }

private:
    std::shared_ptr<Surface> beneath;
    CallTap& tap;
    // The wrapper last handed out by BackBuffer; null until the first call that finds a back
    // buffer.
    std::shared_ptr<Surface> backBuffer;
};

// Passes each drawing call to the tap under its own Call value. Settings and draws have no answer
// and use Pass directly; the three readings of lights use Through to bring their answer back.
class TappedRenderer : public Renderer {
public:
    TappedRenderer(std::shared_ptr<Renderer> beneath, CallTap& tap) : beneath(std::move(beneath)), tap(tap) {}

    void SetViewport(const Viewport& viewport) override {
        tap.Pass(Call::RendererSetViewport, [&] { beneath->SetViewport(viewport); });
    }
    void SetLinearFiltering() override {
        tap.Pass(Call::RendererSetFiltering, [&] { beneath->SetLinearFiltering(); });
    }
    void SetAmbientLight(uint32_t color) override {
        tap.Pass(Call::RendererSetAmbient, [&] { beneath->SetAmbientLight(color); });
    }
    void SetCullMode(uint32_t mode) override {
        tap.Pass(Call::RendererSetCullMode, [&] { beneath->SetCullMode(mode); });
    }
    void SetTransform(TransformKind kind, const Matrix& matrix) override {
        tap.Pass(Call::RendererSetTransform, [&] { beneath->SetTransform(kind, matrix); });
    }
    void SetLight(int32_t slot, const LightRecord& light) override {
        tap.Pass(Call::RendererSetLight, [&] { beneath->SetLight(slot, light); });
    }
    LightRecord GetLight(int32_t slot) override {
        // If the tap does not run the call, the caller gets a value-initialised LightRecord, not
        // the light last set in this slot.
        return Through<LightRecord>(tap, Call::RendererGetLight, [&] { return beneath->GetLight(slot); });
    }
    void EnableLight(int32_t slot, bool on) override {
        tap.Pass(Call::RendererEnableLight, [&] { beneath->EnableLight(slot, on); });
    }
    bool IsLightEnabled(int32_t slot) override {
        return Through<bool>(tap, Call::RendererIsLightEnabled,
                             [&] { return beneath->IsLightEnabled(slot); });
    }
    void PinLight(int32_t slot, bool pinned) override {
        tap.Pass(Call::RendererPinLight, [&] { beneath->PinLight(slot, pinned); });
    }
    bool IsLightPinned(int32_t slot) override {
        return Through<bool>(tap, Call::RendererIsLightPinned, [&] { return beneath->IsLightPinned(slot); });
    }
    void SetMaterial(const MaterialRecord& material) override {
        tap.Pass(Call::RendererSetMaterial, [&] { beneath->SetMaterial(material); });
    }
    void SetTexture(const std::shared_ptr<Surface>& texture) override {
        // Unwrapped inside the lambda, so this happens only when the real call runs. A null
        // texture stays null on its way down.
        tap.Pass(Call::RendererSetTexture, [&] { beneath->SetTexture(TappedSurface::Beneath(texture)); });
    }
    void CheckTextureSupport() override {
        tap.Pass(Call::RendererCheckTextures, [&] { beneath->CheckTextureSupport(); });
    }
    void BeginScene() override {
        tap.Pass(Call::RendererBeginScene, [&] { beneath->BeginScene(); });
    }
    void Clear(const Rect& rect, uint32_t flags, uint32_t color, float depth) override {
        tap.Pass(Call::RendererClear, [&] { beneath->Clear(rect, flags, color, depth); });
    }
    void DrawTriangles(const Vertex* vertices, int32_t count) override {
        // Only the pointer is handed on, so the vertices need to stay valid just until this call
        // returns, provided the tap runs the call at once.
        tap.Pass(Call::RendererDrawTriangles, [&] { beneath->DrawTriangles(vertices, count); });
    }
    void EndScene() override {
        tap.Pass(Call::RendererEndScene, [&] { beneath->EndScene(); });
    }

private:
    std::shared_ptr<Renderer> beneath;
    CallTap& tap;
};

// The source of the surfaces and renderers the game draws with. Whatever it creates is wrapped
// with the same tap before it is returned, so later calls on those objects are tapped as well.
class TappedScreen : public Screen {
public:
    TappedScreen(std::shared_ptr<Screen> beneath, CallTap& tap) : beneath(std::move(beneath)), tap(tap) {}

    // The pace only spaces the flips in real time; every clock reading the
    // game makes is recorded whatever the pace.
    void PaceFlips(int32_t framesPerSecond, bool vsync) override {
        beneath->PaceFlips(framesPerSecond, vsync);
    }

    std::vector<DisplayMode> ListModes() override {
        return Through<std::vector<DisplayMode>>(tap, Call::ScreenListModes,
                                                 [&] { return beneath->ListModes(); });
    }
    std::vector<RendererKind> ListRenderers() override {
        return Through<std::vector<RendererKind>>(tap, Call::ScreenListRenderers,
                                                  [&] { return beneath->ListRenderers(); });
    }
    void EnterFullScreen(int32_t width, int32_t height) override {
        tap.Pass(Call::ScreenEnterFullScreen, [&] { beneath->EnterFullScreen(width, height); });
    }
    void LeaveFullScreen() override {
        tap.Pass(Call::ScreenLeaveFullScreen, [&] { beneath->LeaveFullScreen(); });
    }
    std::shared_ptr<Surface> CreateFlipChain() override {
        // Through brings back the platform's own surface and Tapped wraps it afterwards, so the
        // tap's part is over before the wrapper exists.
        return Tapped(Through<std::shared_ptr<Surface>>(tap, Call::ScreenCreateFlipChain,
                                                        [&] { return beneath->CreateFlipChain(); }));
    }
    std::vector<DepthFormat> ListDepthFormats(RendererKind kind) override {
        return Through<std::vector<DepthFormat>>(tap, Call::ScreenListDepthFormats,
                                                 [&] { return beneath->ListDepthFormats(kind); });
    }
    std::shared_ptr<Surface> LoadBitmap(const std::string& path, BitmapUse use) override {
        return Tapped(Through<std::shared_ptr<Surface>>(tap, Call::ScreenLoadBitmap,
                                                        [&] { return beneath->LoadBitmap(path, use); }));
    }
    std::shared_ptr<Renderer> CreateRenderer(RendererKind kind, Surface& target) override {
        auto renderer = Through<std::shared_ptr<Renderer>>(tap, Call::ScreenCreateRenderer, [&] {
            // The target arrives as a wrapper the game was given; the renderer beneath must draw
            // on the platform's surface itself. The renderer therefore holds no link to the
            // wrapper.
            return beneath->CreateRenderer(kind, TappedSurface::Beneath(target));
        });
        return renderer ? std::make_shared<TappedRenderer>(renderer, tap) : nullptr;
    }

private:
    // Wraps a new surface, or leaves null as null so that the caller's own test for a missing
    // surface still works. Each call makes a new wrapper, even for a surface that was wrapped
    // before.
    std::shared_ptr<Surface> Tapped(std::shared_ptr<Surface> surface) {
        return surface ? std::make_shared<TappedSurface>(std::move(surface), tap) : nullptr;
    }

    std::shared_ptr<Screen> beneath;
    CallTap& tap;
};

class TappedKeyboard : public Keyboard {
public:
    TappedKeyboard(std::shared_ptr<Keyboard> beneath, CallTap& tap) : beneath(std::move(beneath)), tap(tap) {}
    void Read(KeyboardState& keys) override {
        // The tap gets both the caller's state and the call that fills that same state. It can let
        // the call run and then look at the result, or fill in the keys itself without touching
        // the device.
        tap.ReadKeys(keys, [&] { beneath->Read(keys); });
    }

private:
    std::shared_ptr<Keyboard> beneath;
    CallTap& tap;
};

class TappedMouse : public Mouse {
public:
    TappedMouse(std::shared_ptr<Mouse> beneath, CallTap& tap) : beneath(std::move(beneath)), tap(tap) {}
    void Capture() override {
        tap.Pass(Call::MouseCapture, [&] { beneath->Capture(); });
    }
    void Release() override {
        tap.Pass(Call::MouseRelease, [&] { beneath->Release(); });
    }
    void Read(MouseState& state) override {
        // Works as TappedKeyboard::Read does: the tap may run the real reading into `state` or
        // write `state` itself.
        tap.ReadMouse(state, [&] { beneath->Read(state); });
    }

private:
    std::shared_ptr<Mouse> beneath;
    CallTap& tap;
};

// Counts and opens the input devices through the tap, and wraps each opened keyboard or mouse so
// that its readings are tapped too.
class TappedInput : public Input {
public:
    TappedInput(std::shared_ptr<Input> beneath, CallTap& tap) : beneath(std::move(beneath)), tap(tap) {}
    int32_t CountKeyboards() override {
        return Through<int32_t>(tap, Call::InputCountKeyboards, [&] { return beneath->CountKeyboards(); });
    }
    int32_t CountMice() override {
        return Through<int32_t>(tap, Call::InputCountMice, [&] { return beneath->CountMice(); });
    }
    std::shared_ptr<Keyboard> OpenKeyboard() override {
        auto keyboard = Through<std::shared_ptr<Keyboard>>(tap, Call::InputOpenKeyboard,
                                                           [&] { return beneath->OpenKeyboard(); });
        // Null means that no keyboard was opened; wrapping it would give the game an object whose
        // Read fails on a null pointer. OpenMouse keeps to the same rule.
        return keyboard ? std::make_shared<TappedKeyboard>(keyboard, tap) : nullptr;
    }
    std::shared_ptr<Mouse> OpenMouse() override {
        auto mouse =
            Through<std::shared_ptr<Mouse>>(tap, Call::InputOpenMouse, [&] { return beneath->OpenMouse(); });
        return mouse ? std::make_shared<TappedMouse>(mouse, tap) : nullptr;
    }
    // None reaches a round's record: the start window alone takes the pad's
    // presses, and neither a rumble nor the player's options can fail or
    // change what the game reads (the options act below the keys and
    // counts the recording holds).
    PadPresses TakePadPresses() override { return beneath->TakePadPresses(); }
    void Rumble(float strength, uint32_t milliseconds) override { beneath->Rumble(strength, milliseconds); }
    void ApplySettings(const InputSettings& settings) override { beneath->ApplySettings(settings); }
    // Made on the Options screen only, outside every round.
    std::optional<std::string> NextControl(uint32_t milliseconds) override {
        return beneath->NextControl(milliseconds);
    }

private:
    std::shared_ptr<Input> beneath;
    CallTap& tap;
};

class TappedEffect : public SoundEffect {
public:
    TappedEffect(std::shared_ptr<SoundEffect> beneath, CallTap& tap)
        : beneath(std::move(beneath)), tap(tap) {}
    void PlayLooping() override {
        tap.Pass(Call::EffectPlay, [&] { beneath->PlayLooping(); });
    }
    void Stop() override {
        tap.Pass(Call::EffectStop, [&] { beneath->Stop(); });
    }
    void Rewind() override {
        tap.Pass(Call::EffectRewind, [&] { beneath->Rewind(); });
    }

private:
    std::shared_ptr<SoundEffect> beneath;
    CallTap& tap;
};

class TappedSound : public Sound {
public:
    TappedSound(std::shared_ptr<Sound> beneath, CallTap& tap) : beneath(std::move(beneath)), tap(tap) {}
    std::shared_ptr<SoundEffect> LoadEffect(const std::string& path) override {
        auto effect = Through<std::shared_ptr<SoundEffect>>(tap, Call::SoundLoadEffect,
                                                            [&] { return beneath->LoadEffect(path); });
        // A missing effect stays null, so the game can still tell it from a loaded one.
        return effect ? std::make_shared<TappedEffect>(effect, tap) : nullptr;
    }
    // The viewer's volume: it cannot fail, and the game reads nothing of it.
    void SetVolume(float share) override { beneath->SetVolume(share); }

private:
    std::shared_ptr<Sound> beneath;
    CallTap& tap;
};

}  // namespace

// The window calls, tapped where a round can depend on them. Unlike the wrappers above it holds a
// plain reference, because TappedPlatform owns the platform whose window system this is.
class TappedPlatform::TappedWindows : public WindowSystem {
public:
    TappedWindows(WindowSystem& beneath, CallTap& tap) : beneath(beneath), tap(tap) {}

    void ShowRenderWindow() override {
        tap.Pass(Call::ShowRenderWindow, [&] { beneath.ShowRenderWindow(); });
    }
    void ProcessEvents() override {
        tap.Pass(Call::ProcessEvents, [&] { beneath.ProcessEvents(); });
    }
    // Made only outside rounds (menus and screens waiting for a key), where
    // the tap passes every call through; it cannot fail.
    void WaitForEvent(uint32_t milliseconds) override { beneath.WaitForEvent(milliseconds); }
    // A rest takes nothing the game reads; a recording played back skips it.
    void RestBeforeNextPass() override {
        tap.Rest([&] { beneath.RestBeforeNextPass(); });
    }
    // Goes straight down without telling the tap.
    void UseWindow(int32_t width, int32_t height) override { beneath.UseWindow(width, height); }
    void MessageBox(const std::string& text, MessageIcon icon, const std::string& title) override {
        tap.Pass(Call::MessageBox, [&] { beneath.MessageBox(text, icon, title); });
    }
    void ShowCursor(bool visible) override {
        tap.Pass(Call::ShowCursor, [&] { beneath.ShowCursor(visible); });
    }
    void ChooseScreenAt(int32_t x, int32_t y) override {
        tap.Pass(Call::ChooseScreen, [&] { beneath.ChooseScreenAt(x, y); });
    }
    // The program is told to end from inside the platform: the round ends
    // there, before the handler shuts the devices down.
    void SetQuitHandler(std::function<void()> handler) override {
        // The handler given to the platform is a wrapper that tells the tap first and then runs
        // the caller's. It captures `this`, so it must not be called once this object is gone.
        beneath.SetQuitHandler([this, handler = std::move(handler)] {
            tap.ProgramEnds();
            handler();
        });
    }
    [[noreturn]] void EndProgram(int status) override {
        // Has to come first: the call below does not return, so the tap would otherwise never
        // learn that the program ends.
        tap.ProgramEnds();
        beneath.EndProgram(status);
        // Not reached: the compiler does not take [[noreturn]] from a
        // virtual call.
        throw ProgramEnded{status};
    }

private:
    WindowSystem& beneath;
    CallTap& tap;
};

// The clock the game reads. The tap returns the time itself, so it can hand on the real reading or
// give another one without asking the clock beneath.
class TappedPlatform::TappedClock : public platform::Clock {
public:
    TappedClock(platform::Clock& beneath, CallTap& tap) : beneath(beneath), tap(tap) {}
    float SecondsSinceMidnight() override {
        return tap.ReadClock([&] { return beneath.SecondsSinceMidnight(); });
    }

private:
    platform::Clock& beneath;
    CallTap& tap;
};

// The random numbers the game draws. Seeding is an ordinary call with no answer, while each drawn
// number is the tap's to return, whether or not the source beneath is asked.
class TappedPlatform::TappedRandom : public RandomSource {
public:
    TappedRandom(RandomSource& beneath, CallTap& tap) : beneath(beneath), tap(tap) {}
    void Seed(float seed) override {
        tap.Pass(Call::RandomSeed, [&] { beneath.Seed(seed); });
    }
    float Next() override {
        return tap.DrawRandom([&] { return beneath.Next(); });
    }

private:
    RandomSource& beneath;
    CallTap& tap;
};

// The parameter has a name of its own so that `beneath` in the lines below means the member,
// already filled, and not a pointer that has just been moved from. This also relies on `beneath`
// being declared before the three wrappers in the class, since members are initialised in that
// order and destroyed in reverse.
TappedPlatform::TappedPlatform(std::unique_ptr<platform::Platform> beneathPlatform, CallTap& tap)
    : beneath(std::move(beneathPlatform)),
      tap(tap),
      windows(std::make_unique<TappedWindows>(beneath->Windows(), tap)),
      clock(std::make_unique<TappedClock>(beneath->GameClock(), tap)),
      random(std::make_unique<TappedRandom>(beneath->Random(), tap)) {}

// Defined here because the unique_ptr members can only delete the three nested classes where these
// are complete types; the header merely declares them.
TappedPlatform::~TappedPlatform() = default;

// Asks the tap before opening, as OpenInput and OpenSound do, and returns null unwrapped. Each
// successful call gives a new wrapper, which shares ownership of the opened object and may be kept
// by the caller, but not beyond the life of the tap.
std::shared_ptr<Screen> TappedPlatform::OpenScreen() {
    auto screen =
        Through<std::shared_ptr<Screen>>(tap, Call::OpenScreen, [&] { return beneath->OpenScreen(); });
    return screen ? std::make_shared<TappedScreen>(screen, tap) : nullptr;
}

std::shared_ptr<Input> TappedPlatform::OpenInput() {
    auto input = Through<std::shared_ptr<Input>>(tap, Call::OpenInput, [&] { return beneath->OpenInput(); });
    return input ? std::make_shared<TappedInput>(input, tap) : nullptr;
}

std::shared_ptr<Sound> TappedPlatform::OpenSound() {
    auto sound = Through<std::shared_ptr<Sound>>(tap, Call::OpenSound, [&] { return beneath->OpenSound(); });
    return sound ? std::make_shared<TappedSound>(sound, tap) : nullptr;
}

WindowSystem& TappedPlatform::Windows() { return *windows; }
platform::Clock& TappedPlatform::GameClock() { return *clock; }
RandomSource& TappedPlatform::Random() { return *random; }

}  // namespace replay
