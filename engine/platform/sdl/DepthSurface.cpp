/*
 * Allocates a renderbuffer for depth, remembers its size and answers picture operations with an
 * exception. The shared session is held until after the destructor has freed the renderbuffer.
 */
#include "engine/platform/sdl/DepthSurface.h"

#include "engine/platform/sdl/Session.h"

namespace sdlplatform {

namespace {

// Being marked as never returning lets GetForeColor call it without a return value of its own.
[[noreturn]] void NotOnZBuffer() { throw platform::PlatformError("a z-buffer holds no picture"); }

}  // namespace

DepthSurface::DepthSurface(std::shared_ptr<Session> session, int32_t width, int32_t height)
    : session(std::move(session)), width(width), height(height) {
    // Checked before anything is allocated, so this failure leaves nothing to release.
    if (width <= 0 || height <= 0) {
        throw platform::PlatformError("a z-buffer needs a positive width and height");
    }
    // The parameter has been moved from by now and is empty; only the member still holds the
    // session.
    this->session->Window();
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // 24 bits of depth whatever format was asked for: nothing draws with
    // stencil.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    if (glGetError() != GL_NO_ERROR) {
        // A constructor that throws gets no destructor call, so the renderbuffer has to be freed
        // by hand.
        glDeleteRenderbuffers(1, &renderbuffer);
        throw platform::PlatformError("the video memory for a z-buffer was refused");
    }
}

DepthSurface::~DepthSurface() { glDeleteRenderbuffers(1, &renderbuffer); }

std::shared_ptr<platform::Surface> DepthSurface::GetAttachedSurface(uint32_t) {
    throw platform::PlatformError("nothing is attached to a z-buffer");
}
void DepthSurface::AddAttachedSurface(const std::shared_ptr<platform::Surface>&) { NotOnZBuffer(); }
void DepthSurface::SetFont(const platform::FontDesc&) { NotOnZBuffer(); }
void DepthSurface::SetForeColor(uint32_t) { NotOnZBuffer(); }
uint32_t DepthSurface::GetForeColor() const { NotOnZBuffer(); }
void DepthSurface::DrawText(int32_t, int32_t, const std::string&) { NotOnZBuffer(); }
void DepthSurface::DrawLine(int32_t, int32_t, int32_t, int32_t) { NotOnZBuffer(); }
void DepthSurface::Blt(platform::Surface&) { NotOnZBuffer(); }
void DepthSurface::Flip() { NotOnZBuffer(); }

}  // namespace sdlplatform
