#pragma once
// Template names of the UI enums that more than one UI type reads. Included by source files that describe types.
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"

TILVARO_ENUM(engine::TextAnchor, "TextAnchor", {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
             {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
             {"LowerRight", 8});
