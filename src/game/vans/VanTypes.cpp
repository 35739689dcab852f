/*
 * Gives van and part kinds their text names from the engine's enum tables and registers the
 * van-related types with the type registry.
 */
#include "game/vans/VanTypes.h"

#include "game/vans/VanController.h"
#include "game/vans/VanEnums.h"
#include "game/vans/VanParts.h"
#include "game/vans/VansConfig.h"
#include "game/world/CameraPoints.h"
#include "game/world/Fauna.h"

std::string VanTypeName(VanType type) {
    // NameOf gives null for a value it has no name for. VanType starts at 1, so a zero cast to it
    // ends as an empty string, which callers can compare without a null check.
    const std::string* name = engine::EnumTraits<VanType>::Info().NameOf(static_cast<int>(type));
    return name ? *name : std::string();
}

std::string VanPartTypeName(VanPartType type) {
    const std::string* name = engine::EnumTraits<VanPartType>::Info().NameOf(static_cast<int>(type));
    return name ? *name : std::string();
}

// Registers both enums, then the records and classes that describe themselves; a new van type has
// to join this list to be registered here.
void RegisterVanTypes() {
    using engine::TypeRegistry;
    TypeRegistry::AddEnum(engine::EnumTraits<VanType>::Info());
    TypeRegistry::AddEnum(engine::EnumTraits<VanPartType>::Info());
    for (const engine::TypeInfo* type :
         {&VanContainer::StaticType(), &VansConfig::StaticType(), &VanSettings::StaticType(), &VanObject::StaticType(),
          &BasePart::StaticType(), &InteriorPart::StaticType(), &ExteriorPart::StaticType(),
          &InteriorHolder::StaticType(), &ExteriorHolder::StaticType(), &VanController::StaticType(),
          &CameraPoints::StaticType(), &Fauna::StaticType()}) {
        TypeRegistry::Add(*type);
    }
}
