#pragma once
// Names of the world's enumerations for templates and records. Included by the source files that describe world
// types (it pulls in the type builder), never by headers.
#include "engine/core/TypeBuilder.h"
#include "game/world/CameraFocus.h"

TILVARO_ENUM(CameraViewState::State, "CameraViewState.State", {"Main", 0}, {"Customisation", 1}, {"Delivery", 2},
             {"Fishing", 3}, {"FishingLoot", 4}, {"Intro", 5}, {"Orbit", 6}, {"FishingClaim", 7});
