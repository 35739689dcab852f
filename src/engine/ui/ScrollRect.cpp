/*
 * Moves a content rectangle inside a viewport in answer to drags, the wheel and leftover speed.
 * Drag, wheel and SetNormalizedPosition work out a new anchored position and hand it to
 * SetContentPosition, which holds back the axes that may not scroll and raises the change event.
 * Edges are judged in the viewport's local units: ContentBounds measures the content, and Offset
 * says how far it must move to cover the view again. LateUpdate springs, glides and clamps once
 * the drag is over, and during a drag it samples the speed that the glide will start from.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/EventSystem.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>

TILVARO_ENUM(engine::ScrollRect::MovementType, "ScrollMovement", {"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2});

namespace engine {

TILVARO_DEFINE_TYPE(ScrollRect)
void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

namespace {

// How far a pull past the edge moves the content: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // The result keeps the sign of the pull and stays below the view size however long the pull
    // is. In a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // A smooth time of zero would divide by zero below. The caller must also pass a dt above zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // The step went past the target, or landed on it from above, so it ends there with no speed
    // left and does not swing back.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    // The result is null when no viewport is set and the object has no RectTransform, so callers
    // test it.
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

UiRect ScrollRect::ContentBounds(glm::vec2 shift) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    // Going through world space lets content and viewport sit at different depths of the tree,
    // with their own scale and rotation.
    glm::mat4 toView = glm::affineInverse(v->GetEntity().WorldMatrix()) * c->GetEntity().WorldMatrix();
    UiRect r = c->Rect();
    glm::vec2 lo(1e30f), hi(-1e30f);
    // All four corners are needed, since under rotation any of them can be the outermost. `shift`
    // is added in view units, so a caller can test a move before making it.
    for (glm::vec2 corner : {r.Min(), r.Max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
        glm::vec2 p = glm::vec2(toView * glm::vec4(corner, 0, 1)) + shift;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view behaves as if it were the view's size, grown around its pivot.
    UiRect view = v->Rect();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 100, content of 40 and a pivot of 0.5, extra is 60 and each side grows by
        // 30; a pivot of 0 puts all 60 on the far side. Small content thus has no room to scroll
        // and rests against the view by its pivot.
        float extra = view.Size()[axis] - (hi[axis] - lo[axis]);
        if (extra > 0) {
            lo[axis] -= extra * c->pivot[axis];
            hi[axis] += extra * (1 - c->pivot[axis]);
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 ScrollRect::Offset(glm::vec2 shift) const {
    glm::vec2 offset(0);
    if (movementType == MovementType::Unrestricted || !View()) return offset;
    UiRect view = View()->Rect();
    UiRect bounds = ContentBounds(shift);
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        // The bounds are at least as large as the view, so a gap can open at one end of an axis at
        // a time. With a view of 0 to 100, bounds of 10 to 210 give -10 and bounds of -120 to 80
        // give 20.
        if (bounds.Min()[axis] > view.Min()[axis])
            offset[axis] = view.Min()[axis] - bounds.Min()[axis];
        else if (bounds.Max()[axis] < view.Max()[axis])
            offset[axis] = view.Max()[axis] - bounds.Max()[axis];
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    // An axis that may not scroll keeps its present position, whatever the caller worked out for
    // it.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    // Listeners hear of real moves only, and NormalizedPosition is read after the move so that
    // they get the new value.
    if (position == c->anchoredPosition) return;
    c->SetAnchoredPosition(position);
    onValueChanged.Raise(NormalizedPosition());
}

bool ScrollRect::PointerInView(const PointerData& data, glm::vec2& local) const {
    RectTransform* v = View();
    return v && EventSystem::ViewToLocal(v->GetEntity(), data.position, local);
}

void ScrollRect::OnBeginDrag(PointerData& data) {
    // The drag counts from where the press began, so the threshold distance is not lost.
    PointerData start = data;
    start.position = data.pressPosition;
    // The pointer is measured in the viewport, which stays put; measured in the content, each move
    // would change the next reading.
    if (!content || !PointerInView(start, pointerStart_)) return;
    contentStart_ = content->anchoredPosition;
    velocity_ = {0, 0};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerData& data) {
    glm::vec2 local;
    if (!dragging_ || !content || !PointerInView(data, local)) return;
    // Counting from the start of the drag, not from the last event, keeps rounding and edge
    // resistance from adding up.
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    glm::vec2 offset = Offset(position - content->anchoredPosition);
    // This puts the content right at the edge; the elastic case then lets part of the pull through
    // again. Pulled 100 past the edge of a view of 100, the content shows about 35.5 of it.
    position += offset;
    if (movementType == MovementType::Elastic) {
        glm::vec2 viewSize = View()->Size();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnScroll(PointerData& data) {
    if (!content) return;
    // A positive scroll lowers the content, which brings its upper part into view. The wheel turns
    // to the x axis when that is the one axis that scrolls.
    glm::vec2 delta(0, -data.scroll * scrollSensitivity);
    if (!vertical && horizontal) delta = {data.scroll * scrollSensitivity, 0};
    glm::vec2 position = content->anchoredPosition + delta;
    // Elastic content may be wheeled past its edge here; LateUpdate brings it back.
    if (movementType == MovementType::Clamped) position += Offset(position - content->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::UnscaledDeltaTime();
    // The speed sampling below divides by dt.
    if (dt <= 0) return;
    glm::vec2 offset = Offset({0, 0});
    // Content at rest inside its edges is left alone, so other code can place it.
    if (!dragging_ && (offset != glm::vec2(0) || velocity_ != glm::vec2(0))) {
        glm::vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                // The spring starts from the fling's speed, so content that glides over an edge
                // slows and returns without a jerk. Speeds under one unit per second count as
                // rest.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the loss independent of the frame rate: at 0.135, a
                // speed of 1000 is down to 135 after a second, however many frames that took.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide is tested before it is applied, and an axis that hit its edge loses its
            // speed.
            glm::vec2 back = Offset(position - c->anchoredPosition);
            position += back;
            for (int axis = 0; axis < 2; ++axis) {
                if (back[axis] != 0) velocity_[axis] = 0;
            }
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        glm::vec2 fresh = (c->anchoredPosition - previousPosition_) / dt;
        // The blend evens out jumpy pointer steps: at 60 frames a second each frame adds a sixth
        // of the fresh speed. Holding still before letting go lets the speed die away, so there is
        // no fling.
        velocity_ = glm::mix(velocity_, fresh, std::min(1.f, dt * 10));
    }
    // Recorded while idle too, so the first frame of a drag measures just that frame's move.
    previousPosition_ = c->anchoredPosition;
}

void ScrollRect::OnDisable() {
    // A drag cut off by disabling must not hold back the spring and glide later.
    dragging_ = false;
    velocity_ = {0, 0};
}

glm::vec2 ScrollRect::NormalizedPosition() {
    RectTransform* v = View();
    if (!content || !v) return {0, 0};
    UiRect bounds = ContentBounds({0, 0});
    UiRect view = v->Rect();
    glm::vec2 out(0);
    for (int axis = 0; axis < 2; ++axis) {
        float range = bounds.Size()[axis] - view.Size()[axis];
        // Content of 300 in a view of 100 has a range of 200; with its low end 50 below the
        // view's, the result is 0.25. An elastic pull can give values outside 0 to 1, and content
        // that fits gives 0.
        out[axis] = range > 0 ? (view.Min()[axis] - bounds.Min()[axis]) / range : 0;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
    RectTransform* v = View();
    if (!content || !v) return;
    UiRect bounds = ContentBounds({0, 0});
    UiRect view = v->Rect();
    glm::vec2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        float range = bounds.Size()[axis] - view.Size()[axis];
        if (range <= 0) continue;
        float target = view.Min()[axis] - n[axis] * range;  // where bounds.Min should be
        // Only the difference is added, so the content's own anchors and pivot need no thought.
        // `n` is not clamped here.
        position[axis] += target - bounds.Min()[axis];
    }
    SetContentPosition(position);
}

}  // namespace engine
