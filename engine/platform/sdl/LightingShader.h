#pragma once
// The GLSL of the lit, textured draw and the layout of its block of
// lights. The renderer's LightingProgram and the benchmark's raw OpenGL
// replay compile this same source and fill the block the same way, with
// the lights that platform::SelectShadingLights chose.
#include <array>
#include <cstdint>
#include <span>

#include <epoxy/gl.h>

#include "engine/Types.h"
#include "engine/platform/LightSelection.h"

namespace sdlplatform {

// Per-vertex colour from the global ambient, the material and the lights
// of the block, times the texture. Row-vector, left-handed view and
// projection with depth 0 to 1. Uniforms: View, Projection,
// MaterialDiffuse, MaterialAmbient, MaterialEmissive, GlobalAmbient,
// Textured, Texture (unit 0), and the block LIGHT_BLOCK_NAME.
extern const char* const LIGHTING_VERTEX_SHADER;
extern const char* const LIGHTING_FRAGMENT_SHADER;
inline constexpr const char* LIGHT_BLOCK_NAME = "Lights";

// One light as the block holds it (std140: six vec4).
struct PackedLight {
    std::array<float, 4> diffuse;
    std::array<float, 4> ambient;
    std::array<float, 4> position;     // w: the light type
    std::array<float, 4> direction;    // unit length; w: range
    std::array<float, 4> attenuation;  // a0, a1, a2, spot falloff
    std::array<float, 4> cone;         // cos(theta / 2), cos(phi / 2)
};

// The whole block: the count of lights, then the lights.
struct LightBlock {
    std::array<int32_t, 4> count{};
    std::array<PackedLight, platform::MAX_SHADING_LIGHTS> lights{};

    // The bytes worth uploading: the count and the lights it counts.
    GLsizeiptr UsedBytes() const;
};

// The lights of the chosen slots into the block; `lights` is indexed by
// slot number.
void FillLightBlock(const platform::ShadingLights& shading, std::span<const LightRecord> lights,
                    LightBlock& block);

// Points the bound vertex array's attributes 0, 1 and 2 (position, normal,
// texture coordinate) at Vertex records in the bound array buffer, as the
// vertex shader above reads them.
void DescribeVertexLayout();

}  // namespace sdlplatform
