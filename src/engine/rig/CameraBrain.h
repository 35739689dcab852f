#pragma once
// The camera brain: sits on the object of the real camera and shows the live virtual camera on it. Each frame, in
// the camera brain phase, it chooses the live camera (the eligible one of highest priority, among equals the one
// raised last), and when that changes it blends from what the camera showed to the new one, by the blend defined
// for that pair of cameras. When no virtual camera is eligible the camera stays where it is.
//
// A blend from a camera that still stands follows that camera as it moves, and goes on from its last pose when it
// is destroyed; an interrupted blend starts the next one from the pose shown. When the target of a blend is destroyed
// the blend ends without arriving and the brain turns to the next live camera, if any. The very first live camera is
// cut to; after the brain was disabled, it blends from wherever the camera was left. Owned by its object.
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {

struct CameraBlend {
    TILVARO_RECORD(CameraBlend)
public:
    enum class Style : uint8_t { Cut, EaseInOut, EaseIn, EaseOut, Linear, Custom };
    Style style = Style::EaseInOut;
    float duration = 2;  // seconds
    Curve curve;         // Custom: the weight of the new camera over progress 0..1

    bool IsCut() const { return style == Style::Cut || duration <= 0; }
    // The new camera's share at a progress of 0..1.
    float Weight(float progress) const;
};

// A blend for a pair of cameras, named by their objects; "*" (or an empty name) stands for any camera, and for
// none as the source.
struct BlendOverride {
    TILVARO_RECORD(BlendOverride)
public:
    std::string from;
    std::string to;
    CameraBlend blend;
};

class CameraBrain : public Component {
    TILVARO_TYPE(CameraBrain, Component)

public:
    CameraBlend defaultBlend;
    std::vector<BlendOverride> customBlends;
    bool unscaledTime = false;  // blends in real time

    // The live camera changed: (previous, new). The previous one is null when there was none or it was destroyed.
    Event<VirtualCamera*, VirtualCamera*> LiveChanged;
    // A blend began: (source, target); the source is null when the blend starts from a pose.
    Event<VirtualCamera*, VirtualCamera*> BlendStarted;
    // The live camera is shown whole: once after each blend into it, or at once after a cut.
    Event<VirtualCamera*> CameraArrived;

    VirtualCamera* LiveCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    // The camera being blended from; null when not blending or blending from a pose.
    VirtualCamera* BlendSource() const { return blending_ ? from_.Get() : nullptr; }
    // The share of time gone (0..1; 1 when not blending) and the eased weight of the new camera.
    float BlendProgress() const;
    float BlendWeight() const;
    float BlendDuration() const { return blending_ ? blend_.duration : 0; }
    // The blend used from one camera (null: none) to another: the best matching override, else the default.
    const CameraBlend& FindBlend(const VirtualCamera* from, const VirtualCamera* to) const;

    void Step(float deltaTime);
    static void StepAll();

    void OnDisable() override;

private:
    VirtualCamera* Choose() const;
    CameraPose ShownPose() const;
    void Show(const CameraPose& pose);

    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;
    CameraPose fromPose_;
    CameraPose shown_;
    CameraBlend blend_;
    double elapsed_ = 0;
    bool blending_ = false;
    bool everLive_ = false;
};

}  // namespace engine
