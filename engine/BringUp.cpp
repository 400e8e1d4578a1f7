// Bring-up in the order the start screen calls it, and the shutdown that
// every end of the program runs first. Each step is one SkipOnFailure
// statement: any refused call, or a step that finds it cannot go on, gives
// false; what was made so far stays.
#include <algorithm>

#include "engine/Math.h"
#include "engine/Zi3v.h"

using namespace platform;

// The hardware renderer wins wherever it is listed; the software one is
// taken only without it.
void Zi3v::ChooseRenderer() {
    ChosenRenderer.reset();
    for (const RendererKind kind : Screen->ListRenderers()) {
        ChosenRenderer = kind;
        if (kind == RendererKind::Hardware) {
            return;
        }
    }
}

void Zi3v::ListDisplayModes() {
    DisplayModes.clear();
    for (const DisplayMode& mode : Screen->ListModes()) {
        const auto size = std::make_pair(static_cast<int16_t>(mode.width), static_cast<int16_t>(mode.height));
        if (mode.height >= 480 &&
            std::find(DisplayModes.begin(), DisplayModes.end(), size) == DisplayModes.end()) {
            DisplayModes.push_back(size);
        }
    }
}

bool Zi3v::ProbeScreen() {
    return SkipOnFailure([&] {
        Screen = platform.OpenScreen();
        ChooseRenderer();
        if (!ChosenRenderer) {
            return false;
        }
        ListDisplayModes();
        return !DisplayModes.empty();
    });
}

bool Zi3v::OpenScreen(const FontDesc& font) {
    return SkipOnFailure([&] {
        HudFont = font;
        Required(Screen).EnterFullScreen(ScreenSize.width, ScreenSize.height);
        Primary = Screen->CreateFlipChain();
        Primary->SetFont(font);
        BackBuffer = Primary->BackBuffer();
        BackBuffer->SetFont(font);

        // Depth only: a format that also carries stencil bits is passed over.
        const std::vector<DepthFormat> formats = Screen->ListDepthFormats(ChosenRenderer.value());
        const auto depthOnly = std::find_if(formats.begin(), formats.end(), [](const DepthFormat& format) {
            return format.stencilBits == 0;
        });
        if (depthOnly == formats.end()) {
            return false;
        }
        BackBuffer->AttachDepthBuffer(*depthOnly);
        return true;
    });
}

bool Zi3v::CreateRenderer() {
    return SkipOnFailure([&] {
        Renderer = Required(Screen).CreateRenderer(ChosenRenderer.value(), Required(BackBuffer));
        Renderer->SetViewport(Viewport{0, 0, ScreenSize.width, ScreenSize.height, 0.0f, 1.0f});
        ClearRect = Rect{0, 0, ScreenSize.width, ScreenSize.height};
        Renderer->SetLinearFiltering();
        Renderer->SetAmbientLight(CreateColorRGB(0.2f, 0.2f, 0.2f));
        return true;
    });
}

bool Zi3v::OpenInput() {
    return SkipOnFailure([&] {
        input = platform.OpenInput();
        if (input->CountMice() == 0) {
            FatalError("The system couldn't find a mouse.");
        }
        Mouse = input->OpenMouse();
        if (input->CountKeyboards() == 0) {
            FatalError("The system couldn't find a keyboard.");
        }
        Keyboard = input->OpenKeyboard();
        return true;
    });
}

bool Zi3v::OpenSound() {
    return SkipOnFailure([&] {
        sound = platform.OpenSound();
        ShootSound = sound->LoadEffect(ProgramPath("\\Sounds\\Shoot.wav"));
        WalkSound = sound->LoadEffect(ProgramPath("\\Sounds\\Walk.wav"));
        return true;
    });
}

void Zi3v::Shutdown() {
    SkipOnFailure([&] { platform.Windows().ShowCursor(true); });
    SkipOnFailure([&] { Required(Mouse).Release(); });
    SkipOnFailure([&] { Required(Screen).LeaveFullScreen(); });
    ReleaseObjects();
}

void Zi3v::ReleaseObjects() {
    WalkSound.reset();
    ShootSound.reset();
    sound.reset();
    Keyboard.reset();
    Mouse.reset();
    input.reset();
    Renderer.reset();
    BackBuffer.reset();
    Primary.reset();
    Screen.reset();
}
