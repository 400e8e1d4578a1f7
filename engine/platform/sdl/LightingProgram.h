#pragma once
// The fixed-function lighting model as a shader program (the source is in
// LightingShader.h): per-vertex colour from the global ambient, the
// material and the lights that shade, times the texture.
#include <cstdint>
#include <span>

#include <epoxy/gl.h>

#include "engine/Types.h"
#include "engine/platform/sdl/LightingShader.h"
#include "engine/platform/sdl/ShaderProgram.h"

namespace sdlplatform {

class LightingProgram {
public:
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
    // The lights of the chosen slots; `lights` is indexed by slot number.
    void SetLights(const platform::ShadingLights& shading, std::span<const LightRecord> lights);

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
    // Filled for every change of the lights, kept here so that this
    // allocates nothing.
    LightBlock block;
};

}  // namespace sdlplatform
