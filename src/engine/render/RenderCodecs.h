#pragma once
// Template names of the 2D material enums, for the source files that describe render components. Include it in
// .cpp files only (it pulls in the type builder).
#include "engine/core/TypeBuilder.h"
#include "engine/render/DrawList2D.h"

TILVARO_ENUM(engine::Material2D::Shader, "Shader2D", {"Sprite", 0}, {"Grayscale", 1}, {"Text", 2}, {"Blur", 3});
TILVARO_ENUM(engine::Blend, "Blend", {"Alpha", 0}, {"Additive", 1}, {"Multiply", 2});
