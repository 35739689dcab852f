/*
 * Passes start-up registration on to eight engine modules in one fixed order, scene first and rig
 * last; a new module needs its own include and call here.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/rig/RigTypes.h"
#include "engine/scene/SceneTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterSceneTypes();
    RegisterInputTypes();
    RegisterAssetTypes();
    RegisterAnimTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterRigTypes();
}

}  // namespace engine
