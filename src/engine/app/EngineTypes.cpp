/*
 * Registers the scene, input, animation and audio types, in that order, through each module's own
 * function.
 */
#include "engine/app/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/scene/SceneTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterSceneTypes();
    RegisterInputTypes();
    RegisterAnimTypes();
    RegisterAudioTypes();
}

}  // namespace engine
