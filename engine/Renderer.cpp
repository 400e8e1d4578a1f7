/*
 * Draws through a backend made from the screen, which must be ready to create one before Open.
 * Scene calls reach it through Backend, which throws while there is none.
 */
#include "engine/Renderer.h"

#include "engine/Math.h"
#include "engine/Screen.h"

using namespace platform;

void EngineRenderer::Open() {
    renderer = screen.CreateRenderer();
    const ScreenSizeValue size = screen.Size();
    renderer->SetViewport(Viewport{0, 0, size.width, size.height, 0.0f, 1.0f});
    // Clear reuses this rectangle, so it holds the screen's size as of Open.
    clearRect = Rect{0, 0, size.width, size.height};
    renderer->SetLinearFiltering();
    renderer->SetAmbientLight(CreateColorRGB(0.2f, 0.2f, 0.2f));
}

void EngineRenderer::Close() {
    renderer.reset();
    // Returns to the state before a projection was set; the chosen field of view and the light
    // count stay.
    planes.reset();
}

platform::Renderer& EngineRenderer::Backend() const { return Required(renderer); }

void EngineRenderer::BeginScene() { Backend().BeginScene(); }

void EngineRenderer::Clear(uint32_t flags, uint32_t color, float depth) {
    Backend().Clear(clearRect, flags, color, depth);
}

void EngineRenderer::EndScene() { Backend().EndScene(); }

void EngineRenderer::CheckTextureSupport() { Backend().CheckTextureSupport(); }

std::shared_ptr<Surface> EngineRenderer::LoadTexture(const std::string& path) {
    return screen.LoadBitmap(path, BitmapUse::Texture);
}
