/*
 * Adds the static type descriptions of the goal, score bar and star timeline classes to the
 * engine's type registry, one by one.
 */
#include "game/puzzle/goals/GoalTypes.h"

#include "engine/core/Type.h"
#include "game/puzzle/goals/Progressbar.h"
#include "game/puzzle/goals/StarAnimation.h"
#include "game/puzzle/goals/TargetContainer.h"
#include "game/puzzle/goals/TargetObject.h"
#include "game/puzzle/goals/TargetSprite.h"

void RegisterGoalTypes() {
    // The list holds addresses, so nothing is copied here; a further type needs its header above
    // and its entry in this list.
    for (const engine::TypeInfo* type :
         {&SpriteObject::StaticType(), &TargetScriptable::StaticType(), &PrefabList::StaticType(),
          &JsonLevelSettings::StaticType(), &TargetContainer::StaticType(), &TargetObject::StaticType(),
          &TargetObjectFail::StaticType(), &GUIStar::StaticType(), &Progressbar::StaticType(),
          &TransformMoveBehaviour::StaticType(), &TransformMoveClip::StaticType(), &TransformMoveTrack::StaticType(),
          &StarAnimation::StaticType(), &ScoreAnimation::StaticType()}) {
        engine::TypeRegistry::Add(*type);
    }
}
