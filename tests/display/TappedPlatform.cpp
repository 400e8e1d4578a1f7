/*
 * Hands the engine a screen that forwards each call to the real one, while the two calls that
 * create the flip chain and the renderer also leave a shared pointer to the result in the
 * TappedPlatform. Visible, Back and Renderer read those pointers, so they have something to return
 * only after the engine has made its objects through a screen from OpenScreen.
 */
#include "TappedPlatform.h"

namespace displaytest {

using namespace platform;

class TappedPlatform::TappedScreen : public Screen {
public:
    TappedScreen(std::shared_ptr<Screen> real, TappedPlatform& tap) : real(std::move(real)), tap(tap) {}

    std::vector<DisplayMode> ListModes() override { return real->ListModes(); }
    std::vector<RendererKind> ListRenderers() override { return real->ListRenderers(); }
    void EnterFullScreen(int32_t width, int32_t height) override { real->EnterFullScreen(width, height); }
    void LeaveFullScreen() override { real->LeaveFullScreen(); }
    void PaceFlips(int32_t framesPerSecond, bool vsync) override { real->PaceFlips(framesPerSecond, vsync); }
    // A later chain replaces the kept one. As the pointer is shared, the chain stays alive for the
    // test even after the engine lets go of it.
    std::shared_ptr<Surface> CreateFlipChain() override {
        tap.visible = real->CreateFlipChain();
        return tap.visible;
    }
    std::vector<DepthFormat> ListDepthFormats(RendererKind kind) override {
        return real->ListDepthFormats(kind);
    }
    std::shared_ptr<Surface> LoadBitmap(const std::string& path, BitmapUse use) override {
        return real->LoadBitmap(path, use);
    }
    std::shared_ptr<platform::Renderer> CreateRenderer(RendererKind kind, Surface& target) override {
        tap.renderer = real->CreateRenderer(kind, target);
        return tap.renderer;
    }

private:
    std::shared_ptr<Screen> real;
    // A plain reference, so the TappedPlatform must outlive the screens it opened.
    TappedPlatform& tap;
};

std::shared_ptr<Screen> TappedPlatform::OpenScreen() {
    return std::make_shared<TappedScreen>(real->OpenScreen(), *this);
}

Surface& TappedPlatform::Visible() const { return Required(visible); }

// Asked of the visible surface each time instead of being stored, so it follows the chain kept
// last.
Surface& TappedPlatform::Back() const { return *Required(visible).BackBuffer(); }

platform::Renderer& TappedPlatform::Renderer() const { return Required(renderer); }

}  // namespace displaytest
