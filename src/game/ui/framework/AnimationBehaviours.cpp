/*
 * Sets animator layer weights once on state entry, and fires a blink trigger from a countdown on
 * state updates. The countdown and the double-blink flag live in the behaviour and carry over from
 * one update to the next.
 */
#include "game/ui/framework/AnimationBehaviours.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

TILVARO_DEFINE_RECORD(ControlLayerEnable)
void ControlLayerEnable::Describe(engine::TypeBuilder<ControlLayerEnable>& t) {
    t.Field("layerID", &ControlLayerEnable::layerID).Field("enable", &ControlLayerEnable::enable);
}

TILVARO_DEFINE_TYPE(ControlLayerBehaviour)
void ControlLayerBehaviour::Describe(engine::TypeBuilder<ControlLayerBehaviour>& t) {
    t.Field("layers", &ControlLayerBehaviour::layers);
}

void ControlLayerBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&) {
    // Layers not listed keep their weight; if a layer is listed twice, the later entry wins.
    for (const LayerEnable& layer : layers) animator.SetLayerWeight(layer.layerID, layer.enable ? 1.f : 0.f);
}

TILVARO_DEFINE_TYPE(AutomaticBlinkerBehaviour)
void AutomaticBlinkerBehaviour::Describe(engine::TypeBuilder<AutomaticBlinkerBehaviour>& t) {
    t.Field("blinkTimer", &AutomaticBlinkerBehaviour::blinkTimer)
        .Field("blinkMinTime", &AutomaticBlinkerBehaviour::blinkMinTime)
        .Field("blinkMaxTime", &AutomaticBlinkerBehaviour::blinkMaxTime)
        .Field("doubleBlink", &AutomaticBlinkerBehaviour::doubleBlink);
}

void AutomaticBlinkerBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&) {
    if (blinkTimer > 0) {
        blinkTimer -= engine::Time::DeltaTime();
        return;
    }
    animator.SetTrigger(kTrigger);
    blinkTimer = engine::Random::Visual().Range(blinkMinTime, blinkMaxTime);
    // This block must come before the threshold test, or the flag set there would be cleared in
    // the same update. With pauses of 1 to 3, a draw of 1.2 sets the flag and a zero timer, so the
    // next update blinks again and then waits 3. `blinkMaxTime` has to be at least 1.5, or the
    // long pause would itself count as a double blink.
    if (doubleBlink) {
        doubleBlink = false;
        blinkTimer = blinkMaxTime;
    }
    if (blinkTimer < kDoubleBlinkBelow) {
        doubleBlink = true;
        blinkTimer = 0;
    }
}
