/*
 * Gives a picture the drawing operations of an engine surface by passing them to the session's
 * shared canvas and text cache. After drawing, Drawn tells the session when the picture is the
 * visible one. The session holds only a raw pointer to that picture, so each change of it is
 * reported through SetVisible.
 */
#include "engine/platform/sdl/ColorSurface.h"

#include <utility>

#include "engine/platform/sdl/Session.h"

namespace sdlplatform {

ColorSurface::ColorSurface(std::shared_ptr<Session> session, std::unique_ptr<RenderTarget> picture)
    : session(std::move(session)), picture(std::move(picture)) {}

ColorSurface::~ColorSurface() {
    // Clears the session's raw pointer before the picture it points to is destroyed.
    if (isVisible) {
        session->SetVisible(nullptr);
    }
}

void ColorSurface::BecomeFlipChain() {
    // The back buffer's own isVisible stays false, so drawing on it does not report a change to
    // the session.
    backBuffer = std::make_shared<ColorSurface>(
        session, std::make_unique<RenderTarget>(picture->Width(), picture->Height(), nullptr));
    isVisible = true;
    session->SetVisible(picture.get());
}

RenderTarget& ColorSurface::BindForDrawing() {
    picture->BindForDrawing(depth ? depth->Renderbuffer() : 0);
    Drawn();
    return *picture;
}

std::shared_ptr<platform::Surface> ColorSurface::BackBuffer() {
    if (!backBuffer) {
        throw platform::PlatformError("only the visible surface of a flip chain has a back buffer");
    }
    return backBuffer;
}

// Of any format asked for, the depth buffer holds 24 bits of depth: nothing
// draws with stencil.
void ColorSurface::AttachDepthBuffer(const platform::DepthFormat&) {
    depth = std::make_unique<DepthBuffer>(session, Width(), Height());
}

void ColorSurface::SetFont(const platform::FontDesc& desc) { font = session->Texts().Font(desc); }

void ColorSurface::Drawn() {
    if (isVisible) {
        session->VisibleChanged();
    }
}

void ColorSurface::DrawText(int32_t x, int32_t y, const std::string& text) {
    if (!font) {
        throw platform::PlatformError("no font has been set on the surface");
    }
    const TextImage* image = session->Texts().Render(font, text);
    if (image) {
        session->Flat().DrawText(*picture, x, y, *image, textColor);
        Drawn();
    }
}

void ColorSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    session->Flat().DrawLine(*picture, x1, y1, x2, y2, textColor);
    Drawn();
}

void ColorSurface::CopyFrom(platform::Surface& source) {
    auto* pictureSource = dynamic_cast<ColorSurface*>(&source);
    // Sampling a texture while drawing into it is undefined in OpenGL, so a copy onto itself is
    // refused.
    if (!pictureSource || pictureSource == this) {
        throw platform::PlatformError("the copy needs another surface with a picture");
    }
    session->Flat().Copy(*picture, pictureSource->Picture());
    Drawn();
}

void ColorSurface::Flip() {
    if (!isVisible || !backBuffer) {
        throw platform::PlatformError("only the visible surface of a flip chain can flip");
    }
    // Only the pointers change hands; no pixels are copied. Font, text colour and depth buffer
    // stay with their surface. The session must learn of the new picture before it presents.
    std::swap(picture, backBuffer->picture);
    session->SetVisible(picture.get());
    session->PresentVisible();
}

}  // namespace sdlplatform
