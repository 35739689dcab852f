#include "game/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/core/Type.h"
#include "game/framework/ApplicationService.h"
#include "game/framework/BaseMonoService.h"
#include "game/puzzle/level/SoundBase.h"

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    using engine::TypeRegistry;
    TypeRegistry::Add(BaseMonoService::StaticType());
    TypeRegistry::Add(ApplicationService::StaticType());
    TypeRegistry::Add(SoundType::StaticType());
    TypeRegistry::Add(SoundBase::StaticType());
}
