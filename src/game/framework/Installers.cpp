/*
 * Registers the two installer types with empty descriptions, as neither has fields to store.
 */
#include "game/framework/Installers.h"

#include "engine/core/TypeBuilder.h"

TILVARO_DEFINE_TYPE(ComponentInstaller)
void ComponentInstaller::Describe(engine::TypeBuilder<ComponentInstaller>&) {}

TILVARO_DEFINE_TYPE(ConfigAssetInstaller)
void ConfigAssetInstaller::Describe(engine::TypeBuilder<ConfigAssetInstaller>&) {}
