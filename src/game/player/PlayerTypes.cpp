#include "game/player/PlayerTypes.h"

#include "engine/core/Type.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LifeTimer.h"

void RegisterPlayerTypes() {
    for (const engine::TypeInfo* type :
         {&GameManager::StaticType(), &LifeTimer::StaticType(), &GUICounter::StaticType(), &CoinsCounter::StaticType(),
          &LifeCounter::StaticType(), &ScoreCounter::StaticType()}) {
        engine::TypeRegistry::Add(*type);
    }
}
