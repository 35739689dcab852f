/*
 * Describes the authored fields of the van list to the engine's type system; a container's shown
 * model and last read save are left out, so they exist only at run time.
 */
#include "game/vans/VansConfig.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "game/vans/VanEnums.h"

TILVARO_DEFINE_RECORD(VanContainer)
void VanContainer::Describe(engine::TypeBuilder<VanContainer>& t) {
    t.Field("type", &VanContainer::type)
        .Field("vanSprite", &VanContainer::vanSprite)
        .Field("isComplete", &VanContainer::isComplete)
        .Field("vanFilePath", &VanContainer::vanFilePath)
        .Field("vanInteriorCount", &VanContainer::vanInteriorCount);
}

TILVARO_DEFINE_TYPE(VansConfig)
void VansConfig::Describe(engine::TypeBuilder<VansConfig>& t) {
    t.Field("vansContainers", &VansConfig::vansContainers);
}
