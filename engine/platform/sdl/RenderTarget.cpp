/*
 * Builds a texture with a framebuffer around it, filled from the caller's pixels or cleared to
 * black, and deletes both with the object. Construction, drawing and destruction all need the
 * OpenGL context current, and construction leaves the new framebuffer bound.
 */
#include "engine/platform/sdl/RenderTarget.h"

#include "engine/Failure.h"

namespace sdlplatform {

RenderTarget::RenderTarget(int32_t width, int32_t height, const uint8_t* rgba)
    : width(width), height(height) {
    if (width <= 0 || height <= 0) {
        throw platform::PlatformError("a surface needs a positive width and height");
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Unpack settings belong to the context, so earlier uploads may have changed them. Rows are
    // read as tightly packed: a width of 3 gives 12 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run when the constructor throws, so both objects are released
        // here.
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        throw platform::PlatformError("the video memory for a surface was refused");
    }
    if (!rgba) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // A scissor rectangle left enabled would limit the clear to part of the picture.
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

void RenderTarget::BindForDrawing(GLuint depthRenderbuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The framebuffer remembers its attachment, so only a change needs a call; 0 matches a new
    // framebuffer without depth.
    if (depthRenderbuffer != attachedDepth) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer);
        attachedDepth = depthRenderbuffer;
    }
}

}  // namespace sdlplatform
