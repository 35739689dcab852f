#include "game/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/core/Type.h"
#include "game/framework/ApplicationService.h"
#include "game/framework/BaseMonoService.h"

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    using engine::TypeRegistry;
    TypeRegistry::Add(BaseMonoService::StaticType());
    TypeRegistry::Add(ApplicationService::StaticType());
}
