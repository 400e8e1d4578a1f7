/*
 * Lets tests look behind the platform's interfaces by casting their objects down to the real
 * backend's own classes. The pixels come back through OpenGL, so the surface's context must be
 * current.
 */
#include "tests/sdl/SdlTesting.h"

#include <epoxy/gl.h>

#include "engine/platform/sdl/ColorSurface.h"
#include "engine/platform/sdl/MixerSound.h"
#include "engine/platform/sdl/Session.h"

namespace sdlplatform::testing {

namespace {

// The cast is checked at run time: a test that passes another platform's object gets a
// PlatformError, not a wrong read.
template <typename Object, typename Base>
Object& As(Base& base) {
    auto* object = dynamic_cast<Object*>(&base);
    if (!object) {
        throw platform::PlatformError("not an object of the real platform");
    }
    return *object;
}

}  // namespace

SurfacePixels ReadSurfacePixels(platform::Surface& surface) {
    const RenderTarget& picture = As<ColorSurface>(surface).Picture();
    SurfacePixels result;
    result.width = picture.Width();
    result.height = picture.Height();
    std::vector<uint8_t> rgba(static_cast<size_t>(result.width) * result.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, result.width, result.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    result.pixels.resize(static_cast<size_t>(result.width) * result.height);
    for (size_t i = 0; i < result.pixels.size(); ++i) {
        // Red moves to the top and alpha is dropped: the bytes 12, 34, 56, FF in hexadecimal
        // become 0x00123456.
        result.pixels[i] = (uint32_t{rgba[i * 4]} << 16) | (uint32_t{rgba[i * 4 + 1]} << 8) | rgba[i * 4 + 2];
    }
    return result;
}

int PresentCount(platform::Surface& surface) { return As<ColorSurface>(surface).Owner().PresentCount(); }

uint32_t SoundPosition(platform::SoundEffect& effect) {
    return As<MixerSoundEffect>(effect).CurrentPosition();
}

bool SoundIsPlaying(platform::SoundEffect& effect) { return As<MixerSoundEffect>(effect).IsPlaying(); }

}  // namespace sdlplatform::testing
