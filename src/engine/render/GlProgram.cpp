/*
 * Turns pairs of GLSL sources into linked GL programs, logging the driver's message and returning
 * 0 when a stage or the link fails. It also keeps a counter of device generations: a holder of GL
 * names can store its value beside them and compare it later, as Mesh does, since names from a
 * closed context mean nothing in the next.
 */
#include "engine/render/GlProgram.h"

#include "engine/core/Log.h"

#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {
namespace {
GLuint CompileStage(const char* name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        Log::Error("Shader {} ({}) does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

uint32_t CompileProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both; a stage that
    // did compile is deleted here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion; GL frees it when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        Log::Error("Shader {} does not link: {}", name, text);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void DeleteProgram(uint32_t program) {
    if (program) glDeleteProgram(program);
}

}  // namespace engine::gl

namespace engine::gl {
namespace {
uint64_t generation = 1;
}
uint64_t DeviceGeneration() { return generation; }
void NextDeviceGeneration() { ++generation; }
}  // namespace engine::gl
