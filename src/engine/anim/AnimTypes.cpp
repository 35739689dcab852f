/*
 * Connects the animation module to the engine: an installer adds its per-frame systems to a
 * runtime, and its types and enums go into the shared TypeRegistry.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/Tween.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"

namespace engine {

// Each enum's names live beside its reader.
void RegisterAnimatorEnums();
void RegisterTimelineEnums();

void RegisterAnimTypes() {
    Runtime::AddInstaller("animation", [](Runtime& runtime) {
        runtime.AddSystem(Phase::Tweens, &Tween::Update);
        // Animators first, so a timeline's signal sees the poses of this frame.
        runtime.AddSystem(Phase::Animation, &Animator::StepAll);
        runtime.AddSystem(Phase::Animation, &TimelinePlayer::StepAll);
    });
    // Curve binding and state behaviours look types up by name through TypeRegistry::Find, so a
    // type has to be added before content that names it is used.
    for (const TypeInfo* type :
         {&AnimationClip::StaticType(), &AnimatorController::StaticType(), &Animator::StaticType(),
          &StateBehaviour::StaticType(), &TimelineTrack::StaticType(), &ActivationTrack::StaticType(),
          &AnimationTrack::StaticType(), &SignalTrack::StaticType(), &TimelineAsset::StaticType(),
          &TimelinePlayer::StaticType()}) {
        TypeRegistry::Add(*type);
    }
    RegisterAnimatorEnums();
    RegisterTimelineEnums();
}

}  // namespace engine
