/*
 * Adds the base Asset type to the type registry.
 */
#include "engine/assets/AssetTypes.h"

#include "engine/assets/Asset.h"

namespace engine {

void RegisterAssetTypes() { TypeRegistry::Add(Asset::StaticType()); }

}  // namespace engine
