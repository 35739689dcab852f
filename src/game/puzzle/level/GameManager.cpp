#include "game/puzzle/level/GameManager.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "game/framework/DiContainer.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"

TILVARO_DEFINE_TYPE(GameManager)
void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {}

void GameManager::Inject(Injection& in) {
    in(userService);
    in(userNetHandler);
}

void GameManager::Awake() {
    if (!Instance.Get())
        Instance = this;
    else if (Instance.Get() != this)
        engine::Runtime::Current().Destroy(&GetEntity());
}

void GameManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}
