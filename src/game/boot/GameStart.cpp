/*
 * Loads the main scene's template and builds it in the runtime, returning false when either step
 * fails.
 */
#include "game/boot/GameStart.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "game/boot/BootContext.h"

bool StartGame(engine::Runtime& runtime, platform::Platform& platform) {
    // Set before Instantiate, because the scene's services stand on it once the scene wakes.
    BootContext::PlatformInUse = &platform;
    auto* scene = engine::Resources::Load<engine::Template>("scenes/Main");
    if (!scene) return false;
    if (!runtime.Instantiate(*scene, nullptr, true)) {
        engine::Log::Error("The main scene could not be built");
        return false;
    }
    return true;
}
