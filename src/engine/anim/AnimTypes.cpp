#include "engine/anim/AnimTypes.h"

#include "engine/anim/Tween.h"
#include "engine/scene/Runtime.h"

namespace engine {

void RegisterAnimTypes() {
    Runtime::AddInstaller("tweens", [](Runtime& runtime) { runtime.AddSystem(Phase::Tweens, &Tween::Update); });
}

}  // namespace engine
