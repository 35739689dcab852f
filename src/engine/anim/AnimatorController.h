#pragma once
// The data of an animation state machine: parameters, and layers of states with clips and the transitions
// between them. Shared by every animator that uses it; each animator keeps its own state.
#include "engine/anim/AnimationClip.h"

#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
    TILVARO_RECORD(AnimatorParameter)
public:
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    TILVARO_RECORD(AnimatorCondition)
public:
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    TILVARO_RECORD(AnimatorTransition)
public:
    std::string from;  // a state's name, or "any"
    std::string to;
    std::string trigger;  // shorthand for an If condition on a trigger
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
};

struct AnimatorState {
    TILVARO_RECORD(AnimatorState)
public:
    std::string name;
    float speed = 1;
    ClipData clip;
    AnimationClip* sharedClip = nullptr;  // a standalone clip record, used instead of `clip` when set
    std::shared_ptr<Json> behaviours;     // [{type: Name, ...fields}]: state behaviours made per animator
    const ClipData& Clip() const { return sharedClip ? sharedClip->clip : clip; }
};

struct AnimatorLayer {
    TILVARO_RECORD(AnimatorLayer)
public:
    std::string name;
    std::string defaultState;  // the first state when empty
    float weight = 1;          // how much of its pose it lays over the layers before it, 0 to 1
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int IndexOf(const std::string& state) const;
};

class AnimatorController : public Asset {
    TILVARO_TYPE(AnimatorController, Asset)

public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    const AnimatorParameter* FindParameter(const std::string& name) const;
};

}  // namespace engine
