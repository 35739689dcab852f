#pragma once
// Shader programs for the render module's own passes; used only inside this folder, with the device open.
#include <cstdint>

namespace engine::gl {

// Compiles and links a program from GLSL ES 3.00 sources; 0 (and the compiler's words in the log) on failure.
uint32_t CompileProgram(const char* name, const char* vertexSource, const char* fragmentSource);
void DeleteProgram(uint32_t program);

}  // namespace engine::gl

namespace engine::gl {
// Changes each time the device closes, so that GPU objects made under an earlier context are made again.
uint64_t DeviceGeneration();
void NextDeviceGeneration();
}  // namespace engine::gl
