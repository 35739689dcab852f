#include "engine/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterSceneTypes();
    RegisterAssetTypes();
    RegisterAnimTypes();
    RegisterRenderTypes();
}

}  // namespace engine
