#pragma once
// The names of the rig's shared enums for template fields. Included by the source files that describe rig types.
#include "engine/core/TypeBuilder.h"
#include "engine/rig/SmoothPath.h"

TILVARO_ENUM(engine::PathUnits, "PathUnits", {"Normalized", 0}, {"Distance", 1}, {"Waypoints", 2});
