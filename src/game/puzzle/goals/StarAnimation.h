#pragma once
// The score bar's star flight, as a timeline track: a TransformMoveTrack holds clips, and while a clip plays, the
// track's object hears its progress through ITransformMove. StarAnimation is that receiver on the star animation
// template: it flies the star from wherever it stands to targetPos, reaching it exactly when the clip ends. The score
// bar makes the animation object and destroys it when its timeline has ended. ScoreAnimation is a rising, fading
// score text for whoever wants one.
#include "engine/anim/Timeline.h"
#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Text;
}

// What a transform-move clip drives, on the track's object.
class ITransformMove {
public:
    virtual ~ITransformMove() = default;
    virtual void OnStartClip() = 0;
    // normalisedTime: 0 at the clip's start, 1 at its end.
    virtual void OnPrecessFrame(float normalisedTime) = 0;
};

// The per-clip state: the receiver found on the bound object, looked up afresh every frame.
struct TransformMoveBehaviour {
    TILVARO_RECORD(TransformMoveBehaviour)
public:
    ITransformMove* iTransformMove = nullptr;
    bool started = false;

    void PrepareFrame() { started = false; }
    void ProcessFrame(engine::Entity* bound, float normalisedTime);
};

// One clip on the track; each play of it works on a copy of `template`.
struct TransformMoveClip {
    TILVARO_RECORD(TransformMoveClip)
public:
    float start = 0;
    float duration = 1;
    TransformMoveBehaviour template_;
    TransformMoveBehaviour CreatePlayable() const { return template_; }
};

class TransformMoveTrack : public engine::TimelineTrack {
    TILVARO_TYPE(TransformMoveTrack, engine::TimelineTrack)

public:
    std::vector<TransformMoveClip> clips;
    std::unique_ptr<engine::TrackPlayer> Bind(engine::Entity& root) const override;
    float End() const override;
};

class StarAnimation : public engine::Component, public ITransformMove {
    TILVARO_TYPE(StarAnimation, engine::Component)

public:
    engine::Curve curveX, curveY;
    glm::vec2 targetPos{0, 0};

    // From where the star stands now to targetPos.
    void OnStartClip() override;
    void OnPrecessFrame(float t) override;
};

// A score text that rises by animTarget over `time` while fading out, then hides its object; runs each time the
// object is enabled.
class ScoreAnimation : public engine::Component {
    TILVARO_TYPE(ScoreAnimation, engine::Component)

public:
    engine::Ref<engine::Text> textmesh;
    float time = 1;
    glm::vec3 animTarget{0, 1, 0};

    void OnEnable() override;
};
