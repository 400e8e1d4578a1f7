/*
 * Owns the OpenGL program for lit, textured drawing and the uniform buffer that holds its lights.
 * The constructor looks up the uniforms, ties the sampler to texture unit 0 and the light block to
 * its binding point, then gives everything a starting value through the setters. The uniform
 * setters make the program current first, because glUniform calls write to the current program,
 * and they leave it current. An OpenGL context must be current from construction to destruction.
 */
#include "engine/platform/sdl/LightingProgram.h"

#include "engine/platform/sdl/PackedColor.h"

namespace sdlplatform {

namespace {

constexpr GLuint LIGHT_BLOCK_BINDING = 0;

void SetColor(GLint location, const ColorValue& color) {
    glUniform4f(location, color.r, color.g, color.b, color.a);
}

}  // namespace

LightingProgram::LightingProgram() : program(LIGHTING_VERTEX_SHADER, LIGHTING_FRAGMENT_SHADER) {
    viewLocation = program.Uniform("View");
    projectionLocation = program.Uniform("Projection");
    diffuseLocation = program.Uniform("MaterialDiffuse");
    ambientLocation = program.Uniform("MaterialAmbient");
    emissiveLocation = program.Uniform("MaterialEmissive");
    globalAmbientLocation = program.Uniform("GlobalAmbient");
    texturedLocation = program.Uniform("Textured");
    program.Use();
    glUniform1i(program.Uniform("Texture"), 0);
    glUniformBlockBinding(program.Id(), glGetUniformBlockIndex(program.Id(), LIGHT_BLOCK_NAME),
                          LIGHT_BLOCK_BINDING);

    glGenBuffers(1, &lightBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, lightBuffer);
    // The full block is reserved here without data, so that SetLights can later overwrite just its
    // front part.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(LightBlock), nullptr, GL_DYNAMIC_DRAW);
    SetLights(platform::ShadingLights{}, {});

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
    // The shifts pick red, green and blue and leave the alpha byte out: 0x00FF8000 gives 1.0,
    // about 0.502 and 0.
    glUniform3f(globalAmbientLocation, ColorChannel(color, 16), ColorChannel(color, 8),
                ColorChannel(color, 0));
}

void LightingProgram::SetTextured(bool textured) const {
    program.Use();
    glUniform1i(texturedLocation, textured);
}

void LightingProgram::SetLights(const platform::ShadingLights& shading, std::span<const LightRecord> lights) {
    FillLightBlock(shading, lights, block);
    glBindBuffer(GL_UNIFORM_BUFFER, lightBuffer);
    // Only the count and the lights in use are sent, 16 + 3 * 96 = 304 bytes for three lights.
    // Older lights may remain further on in the buffer, but the shader stops at the count.
    glBufferSubData(GL_UNIFORM_BUFFER, 0, block.UsedBytes(), &block);
    glBindBufferBase(GL_UNIFORM_BUFFER, LIGHT_BLOCK_BINDING, lightBuffer);
}

}  // namespace sdlplatform
