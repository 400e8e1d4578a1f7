#pragma once
// Depth storage that a colour surface draws with once attached to it.
#include <cstdint>
#include <memory>

#include <epoxy/gl.h>

namespace sdlplatform {

class Session;

class DepthBuffer {
public:
    DepthBuffer(std::shared_ptr<Session> session, int32_t width, int32_t height);
    ~DepthBuffer();
    DepthBuffer(const DepthBuffer&) = delete;
    DepthBuffer& operator=(const DepthBuffer&) = delete;

    GLuint Renderbuffer() const { return renderbuffer; }

private:
    std::shared_ptr<Session> session;
    GLuint renderbuffer = 0;
};

}  // namespace sdlplatform
