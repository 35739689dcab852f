/*
 * Picks the live virtual camera for each brain and carries the real camera's pose over to it, by a
 * cut or a timed blend. StepAll calls Step, which compares Choose's answer with live_: a
 * difference sets up a cut or a blend, and otherwise a running blend advances. Every pose goes out
 * through Show, which also keeps it in shown_, so that ShownPose can give a later blend its
 * starting point. State is updated before events are raised, so listeners see the new situation.
 */
#include "engine/rig/CameraBrain.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <algorithm>

// Each number equals its enumerator's value in Style, so a style inserted in the middle would
// shift the enumerators away from these pairs.
TILVARO_ENUM(engine::CameraBlend::Style, "CameraBlendStyle", {"Cut", 0}, {"EaseInOut", 1}, {"EaseIn", 2},
             {"EaseOut", 3}, {"Linear", 4}, {"Custom", 5});

namespace engine {
namespace {
// Frame times add up in float steps; a blend of 0.5 s at 30 frames a second ends on its 15th frame.
constexpr double kTimeSlack = 1e-5;

// A wildcard matches even a null camera, which lets an override apply when there is no previous
// camera; a real name fails on null.
bool Matches(const std::string& pattern, const VirtualCamera* camera) {
    if (pattern.empty() || pattern == "*") return true;
    return camera && camera->GetEntity().Name() == pattern;
}
bool IsAny(const std::string& pattern) { return pattern.empty() || pattern == "*"; }
}  // namespace

void RegisterBlendEnums() { TypeRegistry::AddEnum(EnumTraits<CameraBlend::Style>::Info()); }

TILVARO_DEFINE_RECORD(CameraBlend)
void CameraBlend::Describe(TypeBuilder<CameraBlend>& t) {
    t.Field("style", &CameraBlend::style).Field("duration", &CameraBlend::duration).Field("curve", &CameraBlend::curve);
}

// Eased values at progress 0.25: EaseInOut gives 0.0625 * 2.5 = 0.156, EaseIn 0.0625, EaseOut
// 0.4375. Custom falls back to linear while its curve is empty, and a curve that overshoots is
// held to 0..1.
float CameraBlend::Weight(float progress) const {
    float t = std::clamp(progress, 0.f, 1.f);
    switch (style) {
        case Style::Cut: return 1;
        case Style::EaseInOut: return t * t * (3 - 2 * t);
        case Style::EaseIn: return t * t;
        case Style::EaseOut: return 1 - (1 - t) * (1 - t);
        case Style::Linear: return t;
        case Style::Custom: return curve.Empty() ? t : std::clamp(curve.Evaluate(t), 0.f, 1.f);
    }
    return t;
}

TILVARO_DEFINE_RECORD(BlendOverride)
void BlendOverride::Describe(TypeBuilder<BlendOverride>& t) {
    t.Field("from", &BlendOverride::from).Field("to", &BlendOverride::to).Field("blend", &BlendOverride::blend);
}

TILVARO_DEFINE_TYPE(CameraBrain)
void CameraBrain::Describe(TypeBuilder<CameraBrain>& t) {
    t.Field("defaultBlend", &CameraBrain::defaultBlend)
        .Field("customBlends", &CameraBrain::customBlends)
        .Field("unscaledTime", &CameraBrain::unscaledTime);
}

float CameraBrain::BlendProgress() const {
    if (!blending_) return 1;
    // Step sets blending_ only for a blend that is not a cut, so the duration divided by here is
    // above 0.
    return std::clamp(static_cast<float>(elapsed_ / blend_.duration), 0.f, 1.f);
}

float CameraBrain::BlendWeight() const { return blending_ ? blend_.Weight(BlendProgress()) : 1.f; }

const CameraBlend& CameraBrain::FindBlend(const VirtualCamera* from, const VirtualCamera* to) const {
    // A named end outweighs "any"; the source's name outweighs the target's.
    const CameraBlend* best = &defaultBlend;
    // Starting below 0 lets an override with two wildcards, score 0, still beat the default. Named
    // source scores 2, named target 1, both 3; on equal scores the earlier entry stays.
    int bestScore = -1;
    for (const BlendOverride& entry : customBlends) {
        if (!Matches(entry.from, from) || !Matches(entry.to, to)) continue;
        int score = (IsAny(entry.from) ? 0 : 2) + (IsAny(entry.to) ? 0 : 1);
        if (score > bestScore) {
            best = &entry.blend;
            bestScore = score;
        }
    }
    return *best;
}

VirtualCamera* CameraBrain::Choose() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : Runtime::Current().FindObjectsOfType<VirtualCamera>()) {
        if (!camera->IsEligible()) continue;
        if (!best || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && camera->RaiseOrder() > best->RaiseOrder())) {
            best = camera;
        }
    }
    return best;
}

// Position, rotation and lens are read from the object itself rather than from shown_, so a blend
// starts correctly even after other code has moved the camera.
CameraPose CameraBrain::ShownPose() const {
    const Entity& e = GetEntity();
    CameraPose pose{e.Position(), e.Rotation(), {}};
    if (const auto* camera = GetComponent<Camera>()) pose.lens = CameraLens::Of(*camera);
    // Unless something else has moved the camera since, it still looks where the brain last aimed it.
    if (shown_.aimed && shown_.position == pose.position && shown_.rotation == pose.rotation) {
        pose.aimed = true;
        pose.lookPoint = shown_.lookPoint;
    }
    return pose;
}

void CameraBrain::Show(const CameraPose& pose) {
    shown_ = pose;
    Entity& e = GetEntity();
    e.SetPosition(pose.position);
    e.SetRotation(pose.rotation);
    if (auto* camera = GetComponent<Camera>()) pose.lens.ApplyTo(*camera);
}

void CameraBrain::Step(float deltaTime) {
    VirtualCamera* best = Choose();
    VirtualCamera* current = live_.Get();
    // If the target of a blend is destroyed and no camera is eligible, best and current are both
    // null and look unchanged; this flag still brings the step in to end the blend.
    bool lostTarget = blending_ && !current;
    if (best != current || lostTarget) {
        // A previous camera that still stands is followed as it moves; otherwise the blend starts from the
        // pose the camera shows now.
        VirtualCamera* source = blending_ ? nullptr : current;
        CameraPose start = ShownPose();
        live_ = best;
        blending_ = false;
        from_ = nullptr;
        if (!best) {
            // A destroyed camera reads as null here, so losing it without a replacement raises no
            // event.
            if (current) LiveChanged.Raise(current, nullptr);
            return;
        }
        const CameraBlend& blend = FindBlend(current, best);
        // Only this branch sets everLive_, and OnDisable leaves it set, so a brain that is enabled
        // again may blend instead of cutting.
        if (!everLive_ || blend.IsCut()) {
            everLive_ = true;
            Show(best->Pose());
            LiveChanged.Raise(current, best);
            CameraArrived.Raise(best);
            return;
        }
        // A copy, so edits to defaultBlend or customBlends leave a running blend as it began.
        blend_ = blend;
        // The step that starts a blend spends no time and shows the starting pose. With 2 s of
        // EaseInOut and steps of 0.5 s, the next weights are 0.156, 0.5 and 0.844, and the fourth
        // step arrives.
        elapsed_ = 0;
        from_ = source;
        fromPose_ = source ? source->Pose() : start;
        blending_ = true;
        Show(fromPose_);
        LiveChanged.Raise(current, best);
        BlendStarted.Raise(source, best);
        return;
    }
    if (!current) return;
    if (!blending_) {
        Show(current->Pose());
        return;
    }
    // A destroyed source leaves its last pose behind.
    if (VirtualCamera* from = from_.Get()) fromPose_ = from->Pose();
    elapsed_ += deltaTime;
    if (elapsed_ + kTimeSlack >= blend_.duration) {
        blending_ = false;
        from_ = nullptr;
        // The target's own pose is shown, not a mix, so no rounding of the weight remains at the
        // end.
        Show(current->Pose());
        CameraArrived.Raise(current);
        return;
    }
    Show(CameraPose::Lerp(fromPose_, current->Pose(), BlendWeight()));
}

// Raises no LiveChanged. The next step finds no current camera, so only overrides with a wildcard
// source can match that blend.
void CameraBrain::OnDisable() {
    // Enabled again, the brain blends from wherever the camera was left.
    live_ = nullptr;
    from_ = nullptr;
    blending_ = false;
}

void CameraBrain::StepAll() {
    for (CameraBrain* brain : Runtime::Current().FindObjectsOfType<CameraBrain>()) {
        if (!brain->IsActiveAndEnabled()) continue;
        brain->Step(brain->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
}

}  // namespace engine
