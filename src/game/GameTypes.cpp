#include "game/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/core/Type.h"
#include "game/framework/ApplicationService.h"
#include "game/framework/BaseMonoService.h"
#include "game/framework/NotificationManager.h"
#include "game/puzzle/PuzzleTypes.h"
#include "game/puzzle/level/ServerTime.h"
#include "game/puzzle/level/SoundBase.h"

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    using engine::TypeRegistry;
    TypeRegistry::Add(BaseMonoService::StaticType());
    TypeRegistry::Add(ApplicationService::StaticType());
    TypeRegistry::Add(NotificationChannelData::StaticType());
    TypeRegistry::Add(NotificationData::StaticType());
    TypeRegistry::Add(NotificationManager::StaticType());
    TypeRegistry::Add(ServerTime::StaticType());
    TypeRegistry::Add(RealTime::StaticType());
    TypeRegistry::Add(SoundType::StaticType());
    TypeRegistry::Add(SoundBase::StaticType());
    RegisterPuzzleTypes();
}
