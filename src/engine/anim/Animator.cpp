/*
 * Runs a controller's state machine for each enabled animator. StepAll steps them once per frame;
 * for each layer, Step takes the transitions that are due, advances time, fires clip events,
 * writes the pose and updates the state's behaviours. The controller holds the shared authored
 * data, while the current state, time, weight, bindings and behaviour instances sit in layers_,
 * which Reset sizes to match the controller so that the same indices fit both. Clip events and
 * behaviours run outside code that may disable or destroy the animator, hence the checks after
 * those calls.
 */
#include "engine/anim/Animator.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <cmath>

TILVARO_ENUM(engine::AnimatorParameterType, "AnimatorParameterType", {"Trigger", 0}, {"Bool", 1}, {"Float", 2},
             {"Int", 3});
TILVARO_ENUM(engine::ConditionMode, "ConditionMode", {"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3},
             {"Equals", 4}, {"NotEqual", 5});

namespace engine {

void RegisterAnimatorEnums() {
    TypeRegistry::AddEnum(EnumTraits<AnimatorParameterType>::Info());
    TypeRegistry::AddEnum(EnumTraits<ConditionMode>::Info());
}

TILVARO_DEFINE_RECORD(AnimatorParameter)
void AnimatorParameter::Describe(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("default", &AnimatorParameter::defaultValue);
}

TILVARO_DEFINE_RECORD(AnimatorCondition)
void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

TILVARO_DEFINE_RECORD(AnimatorTransition)
void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime);
}

TILVARO_DEFINE_RECORD(AnimatorState)
void AnimatorState::Describe(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("speed", &AnimatorState::speed)
        .Field("clip", &AnimatorState::clip)
        .Field("sharedClip", &AnimatorState::sharedClip);
    // The list is checked here but kept as JSON, because the state is shared by the animators that
    // use the controller; BehavioursOf builds separate instances for each of them.
    t.Custom("behaviours", FieldKind::Json, "StateBehaviour", [](AnimatorState& s, const Json& v, LoadContext& c) {
        if (!v.is_array()) detail::BadValue(c, "a list of state behaviours", v);
        for (const auto& entry : v) {
            const TypeInfo* type = entry.is_object() ? TypeRegistry::Find(entry.value("type", std::string())) : nullptr;
            if (!type || !type->IsA(StateBehaviour::StaticType())) c.Fail("unknown state behaviour");
        }
        s.behaviours = std::make_shared<Json>(v);
    });
}

// The first state with the name wins; -1 means there is none, and callers test for it before
// indexing.
int AnimatorLayer::IndexOf(const std::string& state) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) return static_cast<int>(i);
    }
    return -1;
}

TILVARO_DEFINE_RECORD(AnimatorLayer)
void AnimatorLayer::Describe(TypeBuilder<AnimatorLayer>& t) {
    t.Field("name", &AnimatorLayer::name)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("weight", &AnimatorLayer::weight)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
}

TILVARO_DEFINE_TYPE(AnimatorController)
void AnimatorController::Describe(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters).Field("layers", &AnimatorController::layers);
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (const auto& p : parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

TILVARO_DEFINE_TYPE(StateBehaviour)
void StateBehaviour::Describe(TypeBuilder<StateBehaviour>&) {}

namespace {
// The enabled ones, in the order they were enabled; emptied with the runtime.
Static<std::vector<Animator*>> playing;
std::vector<Animator*>& Playing() { return playing.Get(); }
}  // namespace

TILVARO_DEFINE_TYPE(Animator)
void Animator::Describe(TypeBuilder<Animator>& t) {
    // Goes through SetController rather than a plain field, because the layers and parameter
    // values have to be rebuilt from the new controller.
    t.Custom("controller", FieldKind::Asset, "AnimatorController", [](Animator& a, const Json& v, LoadContext& c) {
        AnimatorController* controller = nullptr;
        FieldCodec<AnimatorController*>::Read(controller, v, c);
        a.SetController(controller);
    });
    t.Field("speed", &Animator::speed_).Field("unscaled", &Animator::unscaled_);
    // Clip events find operations by these names, so an event can set a trigger on an animator
    // that sits on the animated root.
    t.Operation("SetTrigger", &Animator::SetTrigger).Operation("Rebind", &Animator::Rebind);
}

Animator::Animator() = default;
// The list holds raw pointers, so an animator must leave it before its memory goes; if OnDisable
// has already removed it, this erases nothing.
Animator::~Animator() {
    auto& playing = Playing();
    playing.erase(std::remove(playing.begin(), playing.end(), this), playing.end());
}

void Animator::SetController(AnimatorController* controller) {
    controller_ = controller;
    Reset();
}

// The lookup inserts a missing name, so the setters test HasParameter first to keep unknown names
// out of values_.
float& Animator::Value(const std::string& name) { return values_[name]; }

void Animator::SetTrigger(const std::string& name) {
    const AnimatorParameter* p = controller_ ? controller_->FindParameter(name) : nullptr;
    if (!p || p->type != AnimatorParameterType::Trigger) return;  // unknown triggers are ignored
    // A trigger is held once however often it is set, so two sets before a transition allow one
    // use, not two.
    if (std::find(setTriggers_.begin(), setTriggers_.end(), name) == setTriggers_.end()) setTriggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(setTriggers_, name); }

// Bool, int and float parameters share one float store: true is kept as 1 and false as 0, and a
// getter for an unknown name returns false or 0.
void Animator::SetBool(const std::string& name, bool value) {
    if (HasParameter(name)) Value(name) = value ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (HasParameter(name)) Value(name) = value;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0.f : it->second;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (HasParameter(name)) Value(name) = static_cast<float>(value);
}
// The cast drops the fraction, so a stored 2.9 reads as 2.
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
bool Animator::HasParameter(const std::string& name) const {
    return controller_ && controller_->FindParameter(name) != nullptr;
}

// Rebuilds the run-time state from the controller. Old bindings and behaviour instances are
// dropped, and new ones are made when a state first needs them. Without a controller there are no
// layers, which leaves the loops over layers_ with nothing to do.
void Animator::Reset() {
    layers_.clear();
    values_.clear();
    setTriggers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        // Triggers have no stored value; being set means being listed in setTriggers_.
        if (p.type != AnimatorParameterType::Trigger) values_[p.name] = p.defaultValue;
    }
    layers_.resize(controller_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        const auto& layer = controller_->layers[i];
        layers_[i].bindings.resize(layer.states.size());
        layers_[i].behaviours.resize(layer.states.size());
        // An empty or unknown default name falls back to the first state: IndexOf gives -1 and max
        // turns it into 0. A layer without states gets -1 below, which Step and OnEnable skip.
        int state = layer.defaultState.empty() ? 0 : std::max(0, layer.IndexOf(layer.defaultState));
        layers_[i].state = layer.states.empty() ? -1 : state;
        layers_[i].weight = std::clamp(layer.weight, 0.f, 1.f);
    }
}

void Animator::Rebind() { Reset(); }

// Reset has already chosen the default states, so entering them here only starts them at time 0
// and tells their behaviours.
void Animator::OnEnable() {
    Playing().push_back(this);
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].state >= 0) Enter(i, layers_[i].state, 0);
    }
}

void Animator::OnDisable() {
    auto& playing = Playing();
    playing.erase(std::remove(playing.begin(), playing.end(), this), playing.end());
    // Resetting on the way out means the next OnEnable finds the default states and parameters
    // ready to enter.
    Reset();
}

// Binds on first use and keeps the result for later visits to the state. Objects missing at that
// moment stay unbound until a reset drops the binding. The state index must be valid.
ClipBinding& Animator::BindingOf(size_t layer, int state) {
    auto& slot = layers_[layer].bindings[static_cast<size_t>(state)];
    if (!slot) {
        slot = std::make_unique<ClipBinding>();
        slot->Bind(controller_->layers[layer].states[static_cast<size_t>(state)].Clip(), GetEntity());
    }
    return *slot;
}

// Creates this animator's own instances the first time the state needs them, in authored order; an
// empty list marks a state whose instances are not built yet.
std::vector<std::unique_ptr<StateBehaviour>>& Animator::BehavioursOf(size_t layer, int state) {
    auto& list = layers_[layer].behaviours[static_cast<size_t>(state)];
    const auto& entries = controller_->layers[layer].states[static_cast<size_t>(state)].behaviours;
    if (list.empty() && entries) {
        for (const auto& entry : *entries) {
            const TypeInfo* type = TypeRegistry::Find(entry.value("type", std::string()));
            if (!type) continue;
            auto* behaviour = static_cast<StateBehaviour*>(type->Create());
            if (!behaviour) continue;
            // Works on a copy, since the entry belongs to the shared controller. "type" chose the
            // class and is not one of its fields, so it is removed before reading.
            Json fields = entry;
            fields.erase("type");
            LoadContext context;
            try {
                type->ReadFields(behaviour, fields, context);
            } catch (const std::exception& e) {
                // A failed read is logged and the behaviour stays in the list with the fields it
                // has by then.
                Log::Error("Animator {}: {}", Name(), e.what());
            }
            list.emplace_back(behaviour);
        }
    }
    return list;
}

AnimatorStateInfo Animator::InfoOf(size_t layer) const {
    AnimatorStateInfo info;
    const auto& l = layers_[layer];
    if (l.state < 0) return info;
    const auto& state = controller_->layers[layer].states[static_cast<size_t>(l.state)];
    info.name = state.name;
    info.length = state.Clip().Length();
    info.time = l.time;
    info.loop = state.Clip().loop;
    // A clip of no length counts as finished, so a transition with an exit time of 1 can leave it
    // at once instead of dividing by zero.
    info.normalizedTime = info.length > 0 ? l.time / info.length : 1.f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    return InfoOf(static_cast<size_t>(layer));
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return;
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

// The new state and time are stored before the callbacks, so a behaviour that queries the animator
// sees the state being entered. `fresh` makes events exactly at the entry time due in the next
// step.
void Animator::Enter(size_t layer, int state, float time) {
    auto& l = layers_[layer];
    l.state = state;
    l.time = time;
    l.fresh = true;
    Ref<Animator> alive(this);
    auto info = InfoOf(layer);
    for (auto& behaviour : BehavioursOf(layer, state)) {
        behaviour->OnStateEnter(*this, info);
        if (!alive) return;
    }
}

// Leaves the layer's state as it is; the caller follows with Enter, which replaces it.
void Animator::Exit(size_t layer) {
    auto& l = layers_[layer];
    if (l.state < 0) return;
    auto info = InfoOf(layer);
    for (auto& behaviour : BehavioursOf(layer, l.state)) behaviour->OnStateExit(*this, info);
}

// The name is resolved before Exit, so an unknown state leaves the current one running. A
// normalizedTime of 0.5 in a clip of 2 seconds enters at 1 second. Playing the current state again
// exits and re-enters it, and the pose is written in the next Step.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return;
    int index = controller_->layers[static_cast<size_t>(layer)].IndexOf(state);
    if (index < 0) return;
    Exit(static_cast<size_t>(layer));
    const auto& clip = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(index)].Clip();
    Enter(static_cast<size_t>(layer), index, normalizedTime * clip.Length());
}

// Takes at most one transition and says whether it did, so callers loop to follow a chain. The
// layer must have a current state, as its index is used unchecked.
bool Animator::TryTransition(size_t layer) {
    const auto& data = controller_->layers[layer];
    auto& l = layers_[layer];
    const std::string& current = data.states[static_cast<size_t>(l.state)].name;
    AnimatorStateInfo info = InfoOf(layer);
    // Collects the triggers a transition would use without clearing them, because a later
    // condition may still fail and the trigger must then remain for others.
    auto holds = [&](const AnimatorTransition& t, std::vector<std::string>& used) {
        if (t.from != "any" && t.from != current) return false;
        // A transition with neither trigger nor conditions waits for its exit time even without
        // hasExitTime; otherwise it would fire as soon as its state was entered. The small
        // tolerance lets a clip that ends a rounding error short of the exit time still count.
        if (t.hasExitTime || (t.trigger.empty() && t.conditions.empty())) {
            if (info.loop ? info.normalizedTime < t.exitTime : info.normalizedTime + 1e-6f < t.exitTime) return false;
        }
        auto triggered = [&](const std::string& name) {
            return std::find(setTriggers_.begin(), setTriggers_.end(), name) != setTriggers_.end();
        };
        if (!t.trigger.empty()) {
            if (!triggered(t.trigger)) return false;
            used.push_back(t.trigger);
        }
        for (const auto& c : t.conditions) {
            const AnimatorParameter* p = controller_->FindParameter(c.parameter);
            if (!p) return false;
            // A trigger used as a condition only has to be set; its mode and threshold are not
            // read.
            if (p->type == AnimatorParameterType::Trigger) {
                if (!triggered(c.parameter)) return false;
                used.push_back(c.parameter);
                continue;
            }
            float v = GetFloat(c.parameter);
            bool ok = false;
            switch (c.mode) {
                case ConditionMode::If: ok = v != 0; break;
                case ConditionMode::IfNot: ok = v == 0; break;
                case ConditionMode::Greater: ok = v > c.threshold; break;
                case ConditionMode::Less: ok = v < c.threshold; break;
                case ConditionMode::Equals: ok = v == c.threshold; break;
                case ConditionMode::NotEqual: ok = v != c.threshold; break;
            }
            if (!ok) return false;
        }
        return true;
    };
    // Transitions from any state come first, then the current state's, in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : data.transitions) {
            if ((pass == 0) != (t.from == "any")) continue;
            // An unconditional transition from any state would otherwise keep re-entering the
            // state it leads to.
            if (pass == 0 && t.to == current && t.trigger.empty() && t.conditions.empty()) continue;
            std::vector<std::string> used;
            if (!holds(t, used)) continue;
            int target = data.IndexOf(t.to);
            if (target < 0) continue;
            // Cleared before the callbacks below, so a trigger that a behaviour sets again while
            // exiting or entering is kept for the next transition.
            for (const auto& name : used) std::erase(setTriggers_, name);
            // Time past the exit point carries into the next state, so a long frame loses nothing.
            float overflow = 0;
            if (t.hasExitTime || (t.trigger.empty() && t.conditions.empty())) {
                // With a length of 1, an exit time of 0.9 and a state time of 1.05, the next state
                // starts at 0.15. Transitions that did not wait for an exit time start at 0.
                overflow = std::max(0.f, l.time - t.exitTime * info.length);
            }
            Exit(layer);
            Enter(layer, target, overflow);
            return true;
        }
    }
    return false;
}

// Layers run in order and blend onto what the objects hold, so a later layer is laid over the
// earlier ones.
void Animator::Step(float seconds) {
    if (!controller_) return;
    Ref<Animator> alive(this);
    for (size_t i = 0; i < layers_.size(); ++i) {
        auto& l = layers_[i];
        if (l.state < 0) continue;
        const auto& data = controller_->layers[i];
        // Transitions that are due already (a trigger set this frame) come first, so the frame's time is spent
        // in the state they lead to.
        for (int hops = 0; hops < 8 && TryTransition(i); ++hops) {
            if (!alive || !IsActiveAndEnabled()) return;
        }
        float stateSpeed = data.states[static_cast<size_t>(l.state)].speed;
        float previous = l.time;
        // Remembered and cleared before time moves on, so events at the entry time are included in
        // this step's span and not in the next one's.
        bool fresh = l.fresh;
        l.fresh = false;
        l.time += seconds * speed_ * stateSpeed;
        // Events of the current state, also those a long frame jumped over, wrapping for looping clips.
        for (int hops = 0; hops < 8; ++hops) {
            const ClipData& clip = data.states[static_cast<size_t>(l.state)].Clip();
            float length = clip.Length();
            float to = l.time;
            if (clip.loop && length > 0) {
                int wraps = 0;
                // With length 1, previous 0.9 and time 2.3, this fires (0.9, 1] and then [0, 1];
                // the call after the loop fires [0, 0.3], and 0.3 becomes the state's time. The
                // cap of 64 bounds the work for a very short clip.
                while (to > length && wraps++ < 64) {
                    ClipBinding::FireEvents(clip, GetEntity(), previous, length, fresh);
                    if (!alive) return;
                    previous = 0;
                    fresh = true;
                    to -= length;
                }
                l.time = to;
            }
            ClipBinding::FireEvents(clip, GetEntity(), previous, to, fresh);
            if (!alive || !IsActiveAndEnabled()) return;
            if (!TryTransition(i)) break;
            // The new state has already played its carried time, so the next pass fires its events
            // from 0 up to that time, both ends included. Clearing l.fresh keeps an event at
            // exactly that time from firing again in the next frame.
            previous = 0;
            fresh = true;
            l.fresh = false;
            stateSpeed = data.states[static_cast<size_t>(l.state)].speed;
        }
        // Read again because a transition in the loop may have changed the state. A clip that does
        // not loop holds its last pose: at time 1.4 with length 1 it is sampled at 1, while the
        // state's time runs on, so an exit time above 1 works as a delay after the end.
        const ClipData& clip = data.states[static_cast<size_t>(l.state)].Clip();
        float length = clip.Length();
        if (l.weight > 0)
            BindingOf(i, l.state).Apply(clip.loop || length <= 0 ? l.time : std::min(l.time, length), l.weight);
        auto info = InfoOf(i);
        for (auto& behaviour : BehavioursOf(i, l.state)) {
            behaviour->OnStateUpdate(*this, info);
            if (!alive) return;
        }
    }
}

void Animator::StepAll() {
    auto playing = Playing();  // events may enable or disable animators
    // Handles replace the raw pointers, since stepping one animator may destroy another that is
    // still to come. One enabled during this pass is not in the copy and gets its first step in
    // the next.
    std::vector<Ref<Animator>> refs(playing.begin(), playing.end());
    for (auto& ref : refs) {
        Animator* animator = ref.Get();
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        animator->Step(animator->unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
}

}  // namespace engine
