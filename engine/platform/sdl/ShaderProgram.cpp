/*
 * Compiles a vertex and a fragment shader, links them into one GL program and turns a failure at
 * either step into a PlatformError carrying GL's log. The constructor does all the work, so an
 * object that exists holds a linked program. A GL context must be current from construction until
 * the destructor has run.
 */
#include "engine/platform/sdl/ShaderProgram.h"

#include <algorithm>
#include <string>

#include "engine/Failure.h"

namespace sdlplatform {

namespace {

// GL's length counts the closing zero; an object without a log reports 0 and still gets a one-byte
// string.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    std::string log;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
        log.resize(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
        log.resize(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return log;
}

GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw platform::PlatformError("shader compilation failed: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // A constructor that throws runs no destructor, so the vertex shader is released here
        // before the error goes on.
        glDeleteShader(vertex);
        throw;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Both are still attached, so GL only marks them and frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        const std::string log = InfoLog(program, true);
        glDeleteProgram(program);
        throw platform::PlatformError("shader link failed: " + log);
    }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program); }

// Gives -1 for a name that is no active uniform; GL ignores values set at -1.
GLint ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program, name); }

}  // namespace sdlplatform
