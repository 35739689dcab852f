#pragma once
// Keyframed animation data: curves bound to properties of objects by path, and events that call operations by
// name. A clip lives inside an animator state or a timeline track, or stands alone as a shared record.
//
// Property names: "position", "position.x" (local), "scale" (a single curve scales all three axes), "scale.y",
// "rotation" (local Z in degrees) or "rotation.x", "active" (above 0.5 is active), or a described property of a
// component: "CanvasGroup.alpha", "Image.color.a", "SpriteRenderer.color.r".
#include "engine/assets/Asset.h"
#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/core/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Entity;
class Component;

struct CurveBinding {
    TILVARO_RECORD(CurveBinding)
public:
    std::string path;      // the object, relative to the animated root ("" or "." for the root)
    std::string property;  // see above
    Curve keys;
};

struct AnimationEvent {
    TILVARO_RECORD(AnimationEvent)
public:
    float time = 0;
    std::string operation;           // called on every component of the animated root that has it
    std::shared_ptr<Json> argument;  // null: the operation takes none
};

struct ClipData {
    TILVARO_RECORD(ClipData)
public:
    float length = 0;
    bool loop = false;
    std::vector<CurveBinding> curves;
    std::vector<AnimationEvent> events;
    // The length, or the last key or event when no length is given.
    float Length() const;
};

class AnimationClip : public Asset {
    TILVARO_TYPE(AnimationClip, Asset)

public:
    ClipData clip;
};

// A clip's curves resolved against one object tree, applied at a time.
class ClipBinding {
public:
    void Bind(const ClipData& clip, Entity& root);
    // Sets the bound properties to the curves' values at `time`; a weight below 1 moves them only that part of
    // the way from what they hold now, as a layer of partial weight does.
    void Apply(float time, float weight = 1) const;
    // Calls the events with time in (from, to] (or [from, to] when `includeFrom`), in order, on `root`'s
    // components. A long frame that jumps over an event still fires it.
    static void FireEvents(const ClipData& clip, Entity& root, float from, float to, bool includeFrom);

private:
    struct Target {
        Ref<Entity> entity;
        Ref<Component> component;  // null for transform and active properties
        const struct PropertyInfo* property = nullptr;
        int transformProperty = -1;  // position, scale, rotation, active
        int channel = -1;            // -1: every channel
        const Curve* curve = nullptr;
    };
    std::vector<Target> targets_;
};

}  // namespace engine
