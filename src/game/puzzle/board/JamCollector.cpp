/*
 * Awake finds the animator, Start plays the arrow and settles its parent, and PlayArrowAnim is
 * also registered as an operation callable by name.
 */
#include "game/puzzle/board/JamCollector.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"

TILVARO_DEFINE_TYPE(JamCollector)
void JamCollector::Describe(engine::TypeBuilder<JamCollector>& t) {
    t.Field("ItemWithArrow", &JamCollector::ItemWithArrow).Operation("PlayArrowAnim", &JamCollector::PlayArrowAnim);
}

// An animator assigned beforehand is kept.
void JamCollector::Awake() {
    if (!animator) animator = GetEntity().GetComponent<engine::Animator>();
}

void JamCollector::Start() {
    PlayArrowAnim();
    if (ItemWithArrow)
        if (engine::Entity* parent = GetEntity().Parent(); parent && parent->Parent())
            GetEntity().SetParent(parent->Parent(), true);
}

void JamCollector::PlayArrowAnim() {
    if (!animator) return;
    // Off and on again is the restart; an animator left enabled would simply play on.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
}
