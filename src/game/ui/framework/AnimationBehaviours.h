#pragma once
// Code attached to states of an animation controller: one switches layers on and off when its state is entered,
// the other makes a character blink at random pauses while its state plays. The animator makes one of each per
// state that lists it.
#include "engine/anim/Animator.h"

#include <vector>

// A layer of the state machine and whether ControlLayerBehaviour turns it on (weight 1) or off (weight 0).
struct ControlLayerEnable {
    TILVARO_RECORD(ControlLayerEnable)
public:
    int layerID = 0;
    bool enable = false;
};

class ControlLayerBehaviour : public engine::StateBehaviour {
    TILVARO_TYPE(ControlLayerBehaviour, engine::StateBehaviour)

public:
    using LayerEnable = ControlLayerEnable;
    std::vector<LayerEnable> layers;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

// Fires the trigger "blink" at once, then after random pauses of `blinkMinTime` to `blinkMaxTime` seconds. A pause
// that comes out below 1.5 s becomes a double blink, followed by the longest pause.
class AutomaticBlinkerBehaviour : public engine::StateBehaviour {
    TILVARO_TYPE(AutomaticBlinkerBehaviour, engine::StateBehaviour)

public:
    static inline const std::string kTrigger = "blink";
    static constexpr float kDoubleBlinkBelow = 1.5f;

    float blinkTimer = 0;
    float blinkMinTime = 1;
    float blinkMaxTime = 3;
    bool doubleBlink = false;

    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};
