#pragma once
// The fixed-function lighting model as a shader: per-vertex colour from
// the global ambient, the material and the enabled lights, times the
// texture. Row-vector, left-handed view and projection with depth 0 to 1.
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "engine/Types.h"
#include "engine/platform/sdl/ShaderProgram.h"

namespace sdlplatform {

class LightingProgram {
public:
    // At most this many lights shade; the renderer passes the most recently
    // registered of the enabled ones.
    static constexpr int MAX_LIGHTS = 64;

    LightingProgram();
    ~LightingProgram();
    LightingProgram(const LightingProgram&) = delete;
    LightingProgram& operator=(const LightingProgram&) = delete;

    void Use() const { program.Use(); }
    void SetView(const Matrix& view) const;
    void SetProjection(const Matrix& projection) const;
    void SetMaterial(const MaterialRecord& material) const;
    // 0xAARRGGBB.
    void SetAmbient(uint32_t color) const;
    void SetTextured(bool textured) const;
    void SetLights(const std::vector<const LightRecord*>& enabled) const;

private:
    ShaderProgram program;
    GLint viewLocation = -1;
    GLint projectionLocation = -1;
    GLint diffuseLocation = -1;
    GLint ambientLocation = -1;
    GLint emissiveLocation = -1;
    GLint globalAmbientLocation = -1;
    GLint texturedLocation = -1;
    GLuint lightBuffer = 0;
};

}  // namespace sdlplatform
