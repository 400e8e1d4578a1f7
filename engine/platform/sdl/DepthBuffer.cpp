/*
 * Allocates a renderbuffer for depth and frees it with the object, holding the session so that it
 * outlives the renderbuffer.
 */
#include "engine/platform/sdl/DepthBuffer.h"

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/Session.h"

namespace sdlplatform {

DepthBuffer::DepthBuffer(std::shared_ptr<Session> session, int32_t width, int32_t height)
    : session(std::move(session)) {
    if (width <= 0 || height <= 0) {
        throw platform::PlatformError("a depth buffer needs a positive width and height");
    }
    // The parameter of the same name has been moved from, so the member must be used.
    this->session->Window();
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    if (glGetError() != GL_NO_ERROR) {
        // The destructor does not run when a constructor throws, so the renderbuffer is freed
        // here.
        glDeleteRenderbuffers(1, &renderbuffer);
        throw platform::PlatformError("the video memory for a depth buffer was refused");
    }
}

DepthBuffer::~DepthBuffer() { glDeleteRenderbuffers(1, &renderbuffer); }

}  // namespace sdlplatform
