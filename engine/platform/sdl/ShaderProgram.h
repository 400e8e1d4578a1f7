#pragma once
// A linked GLSL program built from a vertex and a fragment source.
#include <epoxy/gl.h>

namespace sdlplatform {

class ShaderProgram {
public:
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(program); }
    GLint Uniform(const char* name) const;
    GLuint Id() const { return program; }

private:
    GLuint program = 0;
};

}  // namespace sdlplatform
