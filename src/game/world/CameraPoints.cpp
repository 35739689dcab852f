/*
 * Defines a marker component that has no fields to describe.
 */
#include "game/world/CameraPoints.h"

#include "engine/core/TypeBuilder.h"

TILVARO_DEFINE_TYPE(CameraPoints)
void CameraPoints::Describe(engine::TypeBuilder<CameraPoints>&) {}
