#pragma once
// An animation state machine on an object: it plays its controller's states on the object's tree, moves between
// them on triggers and conditions, and calls operations by name from clip events. A trigger stays set until a
// transition uses it or it is reset, and takes effect in the animation phase of the frame it was set in; unknown
// triggers are ignored. Deactivating the object resets the animator to its default states and parameters.
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Animator;

struct AnimatorStateInfo {
    std::string name;
    float length = 0;          // seconds at speed 1
    float time = 0;            // seconds into the state
    float normalizedTime = 0;  // time / length; past 1 for a clip that has ended or looped
    bool loop = false;
    bool IsName(const std::string& stateName) const { return name == stateName; }
};

// Code that runs while a state plays, attached to the state in its controller; one instance per animator.
class StateBehaviour {
    TILVARO_ROOT_TYPE(StateBehaviour)

public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}
};

class Animator : public Component {
    TILVARO_TYPE(Animator, Component)

public:
    Animator();
    ~Animator() override;

    AnimatorController* Controller() const { return controller_; }
    void SetController(AnimatorController* controller);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Jumps to a state now.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    // A layer's weight: at 0 it still runs its states, transitions and events but moves no property. Starts at
    // the layer's authored weight and returns to it on a reset; an unknown layer reads 0 and ignores a set.
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    // Back to the default states and parameters, with the properties bound again to the current objects.
    void Rebind();
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Advances by `seconds`; the animation phase calls this for every active animator.
    void Step(float seconds);
    static void StepAll();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int state = 0;
        float time = 0;
        bool fresh = true;  // just entered: events at the state's start are due
        float weight = 1;
        std::vector<std::unique_ptr<ClipBinding>> bindings;  // per state, made on first entry
        std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;
    };
    void Reset();
    void Enter(size_t layer, int state, float time);
    void Exit(size_t layer);
    bool TryTransition(size_t layer);
    AnimatorStateInfo InfoOf(size_t layer) const;
    ClipBinding& BindingOf(size_t layer, int state);
    std::vector<std::unique_ptr<StateBehaviour>>& BehavioursOf(size_t layer, int state);
    float& Value(const std::string& name);

    AnimatorController* controller_ = nullptr;
    float speed_ = 1;
    bool unscaled_ = false;
    std::vector<LayerState> layers_;
    std::unordered_map<std::string, float> values_;
    std::vector<std::string> setTriggers_;
};

}  // namespace engine
