#include "game/player/PlayerTypes.h"

#include "engine/core/Type.h"
#include "game/puzzle/level/GameManager.h"

void RegisterPlayerTypes() { engine::TypeRegistry::Add(GameManager::StaticType()); }
