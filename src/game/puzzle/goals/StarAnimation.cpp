/*
 * Carries timeline progress to a moving object. Bind finds the track's object and gives it a
 * player; on each evaluation the player turns the time into a 0 to 1 progress per clip and hands
 * it to the clip's behaviour, which calls the first component that implements ITransformMove.
 * StarAnimation answers by drawing a line from its present place to the target and stepping along
 * it. ScoreAnimation stands apart from the track and runs on tweens.
 */
#include "game/puzzle/goals/StarAnimation.h"

#include "engine/anim/Tween.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

TILVARO_DEFINE_RECORD(TransformMoveBehaviour)
void TransformMoveBehaviour::Describe(engine::TypeBuilder<TransformMoveBehaviour>&) {}

void TransformMoveBehaviour::ProcessFrame(engine::Entity* bound, float normalisedTime) {
    if (!started) {
        iTransformMove = nullptr;
        if (bound) {
            // ITransformMove is no component type, so the receiver is found by a cast on each
            // component; the first match wins.
            for (const auto& component : bound->Components()) {
                if (auto* receiver = dynamic_cast<ITransformMove*>(component.get())) {
                    iTransformMove = receiver;
                    break;
                }
            }
        }
        if (iTransformMove) iTransformMove->OnStartClip();
        started = true;
    }
    if (iTransformMove) iTransformMove->OnPrecessFrame(normalisedTime);
}

TILVARO_DEFINE_RECORD(TransformMoveClip)
void TransformMoveClip::Describe(engine::TypeBuilder<TransformMoveClip>& t) {
    t.Field("start", &TransformMoveClip::start)
        .Field("duration", &TransformMoveClip::duration)
        .Field("template", &TransformMoveClip::template_);
}

namespace {
class TransformMovePlayer : public engine::TrackPlayer {
public:
    TransformMovePlayer(const TransformMoveTrack& track, engine::Entity* target) : track_(track), target_(target) {
        // One playable per clip, in the same order, since Evaluate uses one index for both lists.
        for (const auto& clip : track.clips) playables_.push_back(clip.CreatePlayable());
    }

    // A clip is processed on every frame that falls inside it, and once more on the frame that passes its end, so
    // that its receiver always sees the end even when a long frame jumps over it.
    void Evaluate(float time, float previous, bool fromStart) override {
        for (size_t i = 0; i < track_.clips.size(); ++i) {
            const TransformMoveClip& clip = track_.clips[i];
            float end = clip.start + clip.duration;
            bool inside = time >= clip.start && time < end;
            // For a clip from 0.5 to 1.5, a frame from 0.4 to 2.0 is not inside but passes the
            // end, and so delivers progress 1. fromStart lets the end count even when the previous
            // time is not below it.
            bool passedEnd = time >= end && (previous < end || fromStart);
            if (!inside && !passedEnd) continue;
            // A clip without length goes straight to 1 instead of dividing by zero.
            float t = clip.duration > 0 ? std::clamp((time - clip.start) / clip.duration, 0.f, 1.f) : 1.f;
            engine::Entity* target = target_.Get();
            if (!target) return;
            // This clears the started flag, so OnStartClip runs before every OnPrecessFrame, not
            // once per clip.
            playables_[i].PrepareFrame();
            playables_[i].ProcessFrame(target, t);
        }
    }

private:
    // Held by reference: the track must outlive its player.
    const TransformMoveTrack& track_;
    engine::Ref<engine::Entity> target_;
    std::vector<TransformMoveBehaviour> playables_;
};
}  // namespace

TILVARO_DEFINE_TYPE(TransformMoveTrack)
void TransformMoveTrack::Describe(engine::TypeBuilder<TransformMoveTrack>& t) {
    t.Field("clips", &TransformMoveTrack::clips);
}

std::unique_ptr<engine::TrackPlayer> TransformMoveTrack::Bind(engine::Entity& root) const {
    engine::Entity* target = root.Find(path);
    return target ? std::make_unique<TransformMovePlayer>(*this, target) : nullptr;
}

// Takes the latest end, whatever the order of the clips: clips ending at 3 and 2 give 3, and an
// empty track gives 0.
float TransformMoveTrack::End() const {
    float end = 0;
    for (const auto& clip : clips) end = std::max(end, clip.start + clip.duration);
    return end;
}

TILVARO_DEFINE_TYPE(StarAnimation)
void StarAnimation::Describe(engine::TypeBuilder<StarAnimation>& t) {
    t.Field("curveX", &StarAnimation::curveX)
        .Field("curveY", &StarAnimation::curveY)
        .Field("targetPos", &StarAnimation::targetPos);
}

// Because this runs every frame, the line restarts from the star's latest place and the flight is
// not even. From 0 towards 10, progress 0.25 gives 2.5, then 0.5 gives 2.5 + 7.5 * 0.5 = 6.25, and
// 1 gives 10.
void StarAnimation::OnStartClip() {
    glm::vec3 p = GetEntity().Position();
    curveX = engine::Curve::Linear(0, p.x, 1, targetPos.x);
    curveY = engine::Curve::Linear(0, p.y, 1, targetPos.y);
}

void StarAnimation::OnPrecessFrame(float t) { GetEntity().SetPosition({curveX.Evaluate(t), curveY.Evaluate(t), 0}); }

TILVARO_DEFINE_TYPE(ScoreAnimation)
void ScoreAnimation::Describe(engine::TypeBuilder<ScoreAnimation>& t) {
    t.Field("textmesh", &ScoreAnimation::textmesh)
        .Field("time", &ScoreAnimation::time)
        .Field("animTarget", &ScoreAnimation::animTarget);
}

void ScoreAnimation::OnEnable() {
    engine::Entity* self = &GetEntity();
    // The tween can finish after the object has gone, so the callback holds a reference and checks
    // it.
    engine::Ref<engine::Entity> object(self);
    auto hide = [object] {
        if (engine::Entity* e = object.Get()) e->SetActive(false);
    };
    if (engine::Text* text = textmesh.Get()) {
        // Undoes the fade of an earlier run, so that the text starts opaque each time.
        text->SetColor(engine::Color::White());
        engine::Tween::Fade(text, 0, time);
    }
    // A UI text rises through its rectangle, which drives its local position; anything else moves itself.
    if (auto* rect = GetEntity().GetComponent<engine::RectTransform>()) {
        engine::Ref<engine::RectTransform> moving(rect);
        glm::vec2 from = rect->anchoredPosition, to = from + glm::vec2(animTarget);
        engine::Tween::Value(
            0, 1, time,
            [moving, from, to](float k) {
                if (engine::RectTransform* r = moving.Get()) r->SetAnchoredPosition(from + (to - from) * k);
            },
            this)
            .OnComplete(hide);
    } else {
        engine::Tween::MoveLocal(self, self->LocalPosition() + animTarget, time).OnComplete(hide);
    }
}
