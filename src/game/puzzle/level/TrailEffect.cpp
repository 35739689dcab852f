/*
 * Flies an object along a randomly bent path to its target piece, then makes the burst, calls
 * back, lingers and destroys the object. One routine does all of this in order, so the target must
 * be set before StartAnim if the trail is to go anywhere.
 */
#include "game/puzzle/level/TrailEffect.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Curve.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"

TILVARO_DEFINE_TYPE(TrailEffect)
void TrailEffect::Describe(engine::TypeBuilder<TrailEffect>& t) { t.Field("explosion", &TrailEffect::explosion); }

void TrailEffect::StartAnim(std::function<void(Item*)> onArrive) { StartRoutine(Fly(std::move(onArrive))); }

namespace {
// From `from` at 0 to `to` at the end, through the middle moved by `bend`, leaving and arriving without speed.
engine::Curve BentPath(float from, float to, float duration, float bend) {
    // From 0 to 10 in 0.5 s with a bend of 2, the middle is 7 and the slope there 20, the average
    // speed of the whole way.
    float middle = (from + to) * 0.5f + bend;
    float slope = (to - from) / duration;
    return engine::Curve({{0, from, 0, 0}, {duration * 0.5f, middle, slope, slope}, {duration, to, 0, 0}});
}
}  // namespace

engine::Routine TrailEffect::Fly(std::function<void(Item*)> onArrive) {
    engine::Entity& self = GetEntity();
    engine::Entity* parent = self.Parent();
    glm::vec3 start = self.LocalPosition();
    glm::vec3 end = start;
    if (Item* item = target.Get()) {
        glm::vec3 world = item->GetEntity().Position();
        // The flight sets local positions, so the piece's world position is brought into the
        // parent's space. It is taken once: a piece that moves meanwhile is not followed.
        end = parent ? parent->InverseTransformPoint(world) : world;
    }
    auto& random = engine::Random::Visual();
    engine::Curve x = BentPath(start.x, end.x, kFlightSeconds, random.Range(-kBend, kBend));
    engine::Curve y = BentPath(start.y, end.y, kFlightSeconds, random.Range(-kBend, kBend));
    const float begin = engine::Time::Now();
    float elapsed = 0;
    while (elapsed < kFlightSeconds) {
        elapsed = engine::Time::Now() - begin;
        self.SetLocalPosition({x.Evaluate(elapsed), y.Evaluate(elapsed), 0});
        co_await engine::FixedStep();
    }
    // Looked up again, since the piece may have gone during the flight.
    Item* arrived = target.Get();
    if (explosion) {
        engine::Entity* burst = engine::Runtime::Current().Instantiate(*explosion, parent);
        burst->SetPosition(arrived ? arrived->GetEntity().Position() : self.Position());
    }
    if (onArrive) onArrive(arrived);
    co_await engine::Seconds(kLingerSeconds);
    engine::Runtime::Current().Destroy(&self);
}
