#include "engine/platform/sdl/LightingProgram.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/platform/sdl/PackedColor.h"

namespace sdlplatform {

namespace {

constexpr GLuint LIGHT_BLOCK_BINDING = 0;

// Screen row 0 is the top of a surface in memory, so y is turned over;
// depth 0..1 becomes OpenGL's -1..1 with the same clipping.
const char* VERTEX_SHADER = R"(#version 330 core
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
    Light Slots[64];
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

const char* FRAGMENT_SHADER = R"(#version 330 core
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

struct PackedLight {
    std::array<float, 4> diffuse;
    std::array<float, 4> ambient;
    std::array<float, 4> position;
    std::array<float, 4> direction;
    std::array<float, 4> attenuation;
    std::array<float, 4> cone;
};

struct PackedLights {
    std::array<int32_t, 4> count;
    PackedLight slots[LightingProgram::MAX_LIGHTS];
};

PackedLight Pack(const LightRecord& light) {
    Vector3 direction = light.direction;
    const float length =
        std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (length > 0.0f) {
        direction = Vector3{direction.x / length, direction.y / length, direction.z / length};
    }
    PackedLight packed;
    packed.diffuse = {light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a};
    packed.ambient = {light.ambient.r, light.ambient.g, light.ambient.b, light.ambient.a};
    packed.position = {light.position.x, light.position.y, light.position.z, static_cast<float>(light.type)};
    packed.direction = {direction.x, direction.y, direction.z, light.range};
    packed.attenuation = {light.attenuation0, light.attenuation1, light.attenuation2, light.falloff};
    packed.cone = {std::cos(light.theta * 0.5f), std::cos(light.phi * 0.5f), 0.0f, 0.0f};
    return packed;
}

void SetColor(GLint location, const ColorValue& color) {
    glUniform4f(location, color.r, color.g, color.b, color.a);
}

}  // namespace

LightingProgram::LightingProgram() : program(VERTEX_SHADER, FRAGMENT_SHADER) {
    viewLocation = program.Uniform("View");
    projectionLocation = program.Uniform("Projection");
    diffuseLocation = program.Uniform("MaterialDiffuse");
    ambientLocation = program.Uniform("MaterialAmbient");
    emissiveLocation = program.Uniform("MaterialEmissive");
    globalAmbientLocation = program.Uniform("GlobalAmbient");
    texturedLocation = program.Uniform("Textured");
    program.Use();
    glUniform1i(program.Uniform("Texture"), 0);
    glUniformBlockBinding(program.Id(), glGetUniformBlockIndex(program.Id(), "Lights"), LIGHT_BLOCK_BINDING);

    glGenBuffers(1, &lightBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, lightBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(PackedLights), nullptr, GL_DYNAMIC_DRAW);
    SetLights({});

    Matrix identity;
    for (int i = 0; i < 4; ++i) {
        identity.m[i][i] = 1.0f;
    }
    SetView(identity);
    SetProjection(identity);
    SetMaterial(MaterialRecord{});
    SetAmbient(0);
    SetTextured(false);
}

LightingProgram::~LightingProgram() { glDeleteBuffers(1, &lightBuffer); }

// Rows of the row-vector matrix become the columns OpenGL reads, which
// turns p x M into M' x p: no transposition needed.
void LightingProgram::SetView(const Matrix& view) const {
    program.Use();
    glUniformMatrix4fv(viewLocation, 1, GL_FALSE, &view.m[0][0]);
}

void LightingProgram::SetProjection(const Matrix& projection) const {
    program.Use();
    glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, &projection.m[0][0]);
}

void LightingProgram::SetMaterial(const MaterialRecord& material) const {
    program.Use();
    SetColor(diffuseLocation, material.diffuse);
    SetColor(ambientLocation, material.ambient);
    SetColor(emissiveLocation, material.emissive);
}

void LightingProgram::SetAmbient(uint32_t color) const {
    program.Use();
    glUniform3f(globalAmbientLocation, ColorChannel(color, 16), ColorChannel(color, 8),
                ColorChannel(color, 0));
}

void LightingProgram::SetTextured(bool textured) const {
    program.Use();
    glUniform1i(texturedLocation, textured);
}

void LightingProgram::SetLights(const std::vector<const LightRecord*>& enabled) const {
    PackedLights packed{};
    const int count = std::min<int>(static_cast<int>(enabled.size()), MAX_LIGHTS);
    packed.count = {count, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        packed.slots[i] = Pack(*enabled[i]);
    }
    glBindBuffer(GL_UNIFORM_BUFFER, lightBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0,
                    static_cast<GLsizeiptr>(sizeof(packed.count) + sizeof(PackedLight) * count), &packed);
    glBindBufferBase(GL_UNIFORM_BUFFER, LIGHT_BLOCK_BINDING, lightBuffer);
}

}  // namespace sdlplatform
