/*
 * Holds the shader pair that lights vertices and textures fragments, and the code that feeds it.
 * FillLightBlock packs the chosen lights into a LightBlock whose bytes match the shader's std140
 * block, and UsedBytes tells how much of it to upload. DescribeVertexLayout maps Vertex records to
 * the three inputs of the vertex shader. The C++ structs and the GLSL text describe the same
 * memory separately, so a change to one needs the same change in the other.
 */
#include "engine/platform/sdl/LightingShader.h"

#include <cmath>
#include <cstddef>

namespace sdlplatform {

// The block is uploaded as raw bytes, so a field added or moved on one side alone would make the
// shader read wrong values with no OpenGL error.
static_assert(sizeof(PackedLight) == 6 * 16, "a light is six vec4 in the block");
static_assert(offsetof(LightBlock, lights) == 16, "the lights follow one ivec4 of count");
// The GLSL array length is a literal in the text below and does not follow the constant.
static_assert(platform::MAX_SHADING_LIGHTS == 64, "the shader's block holds 64 lights");

// Screen row 0 is the top of a surface in memory, so y is turned over;
// depth 0..1 becomes OpenGL's -1..1 with the same clipping.
const char* const LIGHTING_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 Position;
layout(location = 1) in vec3 Normal;
layout(location = 2) in vec2 TexCoord;

struct Light {
    vec4 Diffuse;
    vec4 Ambient;
    vec4 Position;     // w: 1 point, 2 spot, 3 directional
    vec4 Direction;    // unit length; w: range
    vec4 Attenuation;  // a0, a1, a2, spot falloff
    vec4 Cone;         // cos(theta / 2), cos(phi / 2)
};
layout(std140) uniform Lights {
    ivec4 LightCount;
    Light Slots[64];  // MAX_SHADING_LIGHTS
};

uniform mat4 View;
uniform mat4 Projection;
uniform vec4 MaterialDiffuse;
uniform vec4 MaterialAmbient;
uniform vec4 MaterialEmissive;
uniform vec3 GlobalAmbient;

out vec3 Lit;
out vec2 FragTexCoord;

float SpotFactor(Light light, vec3 toLight) {
    float rho = dot(-toLight, light.Direction.xyz);
    if (rho > light.Cone.x) {
        return 1.0;
    }
    if (rho <= light.Cone.y) {
        return 0.0;
    }
    return pow((rho - light.Cone.y) / (light.Cone.x - light.Cone.y), light.Attenuation.w);
}

void main() {
    vec3 ambient = GlobalAmbient;
    vec3 diffuse = vec3(0.0);
    for (int i = 0; i < LightCount.x; ++i) {
        Light light = Slots[i];
        int type = int(light.Position.w);
        vec3 toLight;
        float strength = 1.0;
        if (type == 3) {
            toLight = -light.Direction.xyz;
        } else {
            vec3 offset = light.Position.xyz - Position;
            float distance = length(offset);
            if (distance > light.Direction.w) {
                continue;
            }
            toLight = distance > 0.0 ? offset / distance : vec3(0.0);
            float falloff = dot(light.Attenuation.xyz, vec3(1.0, distance, distance * distance));
            strength = falloff > 0.0 ? 1.0 / falloff : 1.0;
            if (type == 2) {
                strength *= SpotFactor(light, toLight);
            }
        }
        ambient += light.Ambient.rgb * strength;
        // Normals are used as given; the meshes' zero normals get no diffuse.
        diffuse += light.Diffuse.rgb * max(0.0, dot(Normal, toLight)) * strength;
    }
    Lit = clamp(MaterialEmissive.rgb + MaterialAmbient.rgb * ambient + MaterialDiffuse.rgb * diffuse, 0.0, 1.0);
    FragTexCoord = TexCoord;
    vec4 clip = Projection * (View * vec4(Position, 1.0));
    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);
}
)";

// Without a texture the texel is white, so the vertex colour passes unchanged. Output alpha is
// fixed at 1, so neither the material's nor the texture's alpha reaches the framebuffer.
const char* const LIGHTING_FRAGMENT_SHADER = R"(#version 330 core
in vec3 Lit;
in vec2 FragTexCoord;
uniform sampler2D Texture;
uniform bool Textured;
out vec4 Color;
void main() {
    vec4 texel = Textured ? texture(Texture, FragTexCoord) : vec4(1.0);
    Color = vec4(Lit * texel.rgb, 1.0);
}
)";

namespace {

PackedLight Pack(const LightRecord& light) {
    Vector3 direction = light.direction;
    const float length =
        std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // The shader compares dot products with cosines, which holds only for unit vectors; (0, 0, -2)
    // becomes (0, 0, -1). A zero direction stays zero instead of dividing by zero, and a
    // directional light then adds no diffuse.
    if (length > 0.0f) {
        direction = Vector3{direction.x / length, direction.y / length, direction.z / length};
    }
    PackedLight packed;
    packed.diffuse = {light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a};
    packed.ambient = {light.ambient.r, light.ambient.g, light.ambient.b, light.ambient.a};
    // The type travels as a float in w and the shader casts it back to int; such small whole
    // numbers survive exactly.
    packed.position = {light.position.x, light.position.y, light.position.z, static_cast<float>(light.type)};
    packed.direction = {direction.x, direction.y, direction.z, light.range};
    packed.attenuation = {light.attenuation0, light.attenuation1, light.attenuation2, light.falloff};
    // Theta and phi are full cone angles in radians, so the shader needs the cosine of half of
    // each. A theta of 60 degrees stores cos(30°), about 0.866, and vertices less than 30 degrees
    // off the axis get full strength.
    packed.cone = {std::cos(light.theta * 0.5f), std::cos(light.phi * 0.5f), 0.0f, 0.0f};
    return packed;
}

}  // namespace

GLsizeiptr LightBlock::UsedBytes() const {
    // Two lights give 16 + 2 * 96 = 208 bytes; with none, just the count is uploaded.
    return static_cast<GLsizeiptr>(offsetof(LightBlock, lights) +
                                   sizeof(PackedLight) * static_cast<size_t>(count[0]));
}

void FillLightBlock(const platform::ShadingLights& shading, std::span<const LightRecord> lights,
                    LightBlock& block) {
    int32_t count = 0;
    // The chosen lights are packed without gaps: slots 5 and 9 fill entries 0 and 1 and the count
    // becomes 2. Each slot must be a valid index into lights, as nothing here checks it. Entries
    // past the count keep their old contents.
    for (const int32_t slot : shading) {
        block.lights[static_cast<size_t>(count++)] = Pack(lights[static_cast<size_t>(slot)]);
    }
    block.count = {count, 0, 0, 0};
}

void DescribeVertexLayout() {
    // With an array buffer bound, the last argument of glVertexAttribPointer is a byte offset into
    // it, hence the casts. The attribute numbers must match the layout locations in the vertex
    // shader.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, tu)));
}

}  // namespace sdlplatform
