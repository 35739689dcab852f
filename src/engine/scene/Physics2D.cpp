/*
 * Finds overlapping colliders at each fixed step and pointer hits on demand, and turns both into
 * calls on listener components. Colliders join a shared state when enabled and leave its list when
 * disabled. Step builds the set of touching pairs from that list, and comparing it with the
 * previous step's set tells enter, stay and exit apart. DispatchPointer picks through OverlapPoint
 * and remembers the pressed collider until its release. Listeners may destroy objects, so
 * components are held by Ref and Step looks colliders up again between calls.
 */
#include "engine/scene/Physics2D.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {
namespace {

struct PhysicsState {
    std::vector<Collider2D*> colliders;                // enabled ones, in enable order
    std::set<std::pair<uint64_t, uint64_t>> touching;  // pairs by handle, from the last step
    // Keeps disabled colliders too, so that a pair from the last step can still be resolved for
    // its exit calls.
    std::map<uint64_t, Ref<Collider2D>> byKey;
    Physics2D::SortKey sortKey;
    Physics2D::PointerToWorld pointerToWorld;
    std::function<bool()> pointerBlocked;
    Ref<Collider2D> pressed;
};

PhysicsState& State() {
    static PhysicsState state;
    static bool registered = [] {
        StaticRegistry::Add([] {
            // The three installed callbacks are carried across the reset; the colliders, pairs and
            // pressed collider are dropped.
            auto keep = std::move(state.sortKey);
            auto convert = std::move(state.pointerToWorld);
            auto blocked = std::move(state.pointerBlocked);
            state = PhysicsState{};
            state.sortKey = std::move(keep);
            state.pointerToWorld = std::move(convert);
            state.pointerBlocked = std::move(blocked);
        });
        return true;
    }();
    (void)registered;
    return state;
}

// Slot in the high 32 bits, generation in the low: slot 3, generation 2 gives 12884901890. Pairs
// hold these numbers instead of pointers, so they can outlive a collider.
uint64_t KeyOf(const Collider2D* c) { return (static_cast<uint64_t>(c->HandleSlot()) << 32) | c->HandleGeneration(); }

template <typename Call>
void Notify(Collider2D* self, Collider2D* other, Call call) {
    // Listeners are gathered by Ref before the first call, since a call may add or remove
    // components here and upset a walk over the live list.
    std::vector<Ref<Component>> listeners;
    for (const auto& c : self->GetEntity().Components()) {
        if (dynamic_cast<TriggerListener*>(c.get())) listeners.emplace_back(c.get());
    }
    for (auto& ref : listeners) {
        Component* c = ref.Get();
        if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<TriggerListener*>(c), other);
    }
}

int64_t SortKeyOf(const Collider2D& c) {
    auto& key = State().sortKey;
    return key ? key(c) : static_cast<int64_t>(c.GetEntity().Serial());
}

}  // namespace

TILVARO_DEFINE_TYPE(Collider2D)
void Collider2D::Describe(TypeBuilder<Collider2D>& t) {
    t.Field("isTrigger", &Collider2D::isTrigger_).Field("offset", &Collider2D::offset_);
}

void Collider2D::OnEnable() {
    State().colliders.push_back(this);
    State().byKey[KeyOf(this)] = this;
    // Forget the old place, so a collider switched on somewhere else does not sweep across the
    // gap.
    hasPrevious_ = false;
}

void Collider2D::OnDisable() {
    auto& state = State();
    std::erase(state.colliders, this);
    // Leaving by being switched off ends its overlaps, with exit calls at the next step.
    (void)state;
}

TILVARO_DEFINE_TYPE(BoxCollider2D)
void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) { t.Field("size", &BoxCollider2D::size_); }

Bounds2D BoxCollider2D::WorldBounds() const {
    const glm::mat4& m = GetEntity().WorldMatrix();
    glm::vec2 half = size_ * 0.5f;
    // Starts inside out so that the first corner sets both ends. Bit 0 of i picks the x side and
    // bit 1 the y side, so i = 1 is right and low. Under rotation the result is the upright box
    // around the turned corners: a unit box at 45 degrees becomes about 1.41 wide.
    Bounds2D b{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (int i = 0; i < 4; ++i) {
        glm::vec2 corner = offset_ + glm::vec2(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y);
        glm::vec2 world = glm::vec2(m * glm::vec4(corner, 0, 1));
        b.min = glm::min(b.min, world);
        b.max = glm::max(b.max, world);
    }
    return b;
}

TILVARO_DEFINE_TYPE(CircleCollider2D)
void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) { t.Field("radius", &CircleCollider2D::radius_); }

Bounds2D CircleCollider2D::WorldBounds() const {
    const glm::mat4& m = GetEntity().WorldMatrix();
    glm::vec2 centre = glm::vec2(m * glm::vec4(offset_, 0, 1));
    // The larger axis scale wins and signs are dropped, so the shape stays a circle: radius 0.5
    // under scale (2, -3) gives 1.5.
    float scale = std::max(std::abs(GetEntity().LossyScale().x), std::abs(GetEntity().LossyScale().y));
    float r = radius_ * scale;
    return {centre - glm::vec2(r), centre + glm::vec2(r)};
}

bool CircleCollider2D::ContainsPoint(glm::vec2 world) const {
    Bounds2D b = WorldBounds();
    // The bounds are a square around the circle, so centre and radius can be read back from them.
    // A point exactly on the rim counts as inside.
    glm::vec2 centre = (b.min + b.max) * 0.5f;
    float r = (b.max.x - b.min.x) * 0.5f;
    glm::vec2 d = world - centre;
    return d.x * d.x + d.y * d.y <= r * r;
}

void Physics2D::Step() {
    auto& state = State();
    // Each collider's swept box: where it is now joined with where it was at the last step.
    std::vector<Ref<Collider2D>> live;
    for (Collider2D* c : state.colliders) {
        Bounds2D now = c->WorldBounds();
        // A box spanning -0.5 to 0.5 that moved 5 to the right sweeps -0.5 to 5.5. The first step
        // after enabling has no earlier box to join.
        c->swept_ = c->hasPrevious_ ? now.Union(c->previous_) : now;
        c->previous_ = now;
        c->hasPrevious_ = true;
        live.emplace_back(c);
    }
    std::set<std::pair<uint64_t, uint64_t>> touching;
    for (size_t i = 0; i < live.size(); ++i) {
        Collider2D* a = live[i].Get();
        if (!a) continue;
        for (size_t j = i + 1; j < live.size(); ++j) {
            Collider2D* b = live[j].Get();
            // At least one of the two must be a trigger, and colliders on the same object never
            // pair.
            if (!b || (!a->IsTrigger() && !b->IsTrigger()) || &a->GetEntity() == &b->GetEntity()) continue;
            if (!a->swept_.Overlaps(b->swept_)) continue;
            uint64_t ka = KeyOf(a), kb = KeyOf(b);
            // Smaller key first, so two colliders form the same pair whatever their order in the
            // list.
            touching.insert(ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka));
        }
    }
    auto previous = std::move(state.touching);
    state.touching = touching;
    auto find = [&](uint64_t key) -> Collider2D* {
        auto it = state.byKey.find(key);
        return it == state.byKey.end() ? nullptr : it->second.Get();
    };
    for (const auto& pair : touching) {
        Collider2D* a = find(pair.first);
        Collider2D* b = find(pair.second);
        if (!a || !b) continue;
        bool stays = previous.count(pair) > 0;
        Notify(a, b,
               [stays](TriggerListener& l, Collider2D* o) { stays ? l.OnTriggerStay2D(o) : l.OnTriggerEnter2D(o); });
        // Look both up again: the first round of calls may have destroyed either one.
        if ((a = find(pair.first)) && (b = find(pair.second))) {
            Notify(b, a, [stays](TriggerListener& l, Collider2D* o) {
                stays ? l.OnTriggerStay2D(o) : l.OnTriggerEnter2D(o);
            });
        }
    }
    for (const auto& pair : previous) {
        if (touching.count(pair)) continue;
        Collider2D* a = find(pair.first);
        Collider2D* b = find(pair.second);
        // A collider that has been disabled gets no exit call for its own listeners, but the
        // partner still enabled is told.
        if (a && b && a->IsActiveAndEnabled())
            Notify(a, b, [](TriggerListener& l, Collider2D* o) { l.OnTriggerExit2D(o); });
        if (a && b && b->IsActiveAndEnabled())
            Notify(b, a, [](TriggerListener& l, Collider2D* o) { l.OnTriggerExit2D(o); });
    }
    std::erase_if(state.byKey, [](const auto& entry) { return !entry.second; });
}

std::vector<Collider2D*> Physics2D::OverlapPoint(glm::vec2 world) {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : State().colliders) {
        if (c->ContainsPoint(world)) hits.push_back(c);
    }
    // Larger keys come first; equal keys keep enable order because the sort is stable.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Collider2D* a, const Collider2D* b) { return SortKeyOf(*a) > SortKeyOf(*b); });
    return hits;
}

std::vector<Collider2D*> Physics2D::OverlapBox(const Bounds2D& world) {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : State().colliders) {
        if (c->WorldBounds().Overlaps(world)) hits.push_back(c);
    }
    return hits;
}

void Physics2D::DispatchPointer(const std::vector<PointerEvent>& events) {
    auto& state = State();
    if (!state.pointerToWorld) return;
    for (const PointerEvent& event : events) {
        if (event.id > 1 || event.phase == PointerPhase::Move) continue;
        Collider2D* top = nullptr;
        // While blocked, top stays null: a press lands on nothing, and a release still sends
        // OnTapUp to the pressed collider but no OnTap.
        if (!(state.pointerBlocked && state.pointerBlocked())) {
            // Triggers sense overlaps and take no taps: a sweeping effect never stands between a finger and a piece.
            for (glm::vec2 world : state.pointerToWorld(event.position)) {
                for (Collider2D* hit : OverlapPoint(world)) {
                    if (hit->IsTrigger()) continue;
                    top = hit;
                    break;
                }
                if (top) break;
            }
        }
        auto send = [](Collider2D* collider, auto call) {
            if (!collider) return;
            std::vector<Ref<Component>> listeners;
            for (const auto& c : collider->GetEntity().Components()) {
                if (dynamic_cast<TapListener*>(c.get())) listeners.emplace_back(c.get());
            }
            for (auto& ref : listeners) {
                Component* c = ref.Get();
                if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<TapListener*>(c));
            }
        };
        if (event.phase == PointerPhase::Down) {
            state.pressed = top;
            send(top, [](TapListener& l) { l.OnTapDown(); });
        } else {
            Collider2D* pressed = state.pressed.Get();
            // Cleared before the calls, so a press is released once. A phase other than Up that
            // reaches this branch ends the press without a tap.
            state.pressed = nullptr;
            send(pressed, [](TapListener& l) { l.OnTapUp(); });
            if (pressed && pressed == top && event.phase == PointerPhase::Up)
                send(top, [](TapListener& l) { l.OnTap(); });
        }
    }
}

void Physics2D::SetSortKey(SortKey key) { State().sortKey = std::move(key); }
void Physics2D::SetPointerToWorld(PointerToWorld convert) { State().pointerToWorld = std::move(convert); }
void Physics2D::SetPointerBlocked(std::function<bool()> blocked) { State().pointerBlocked = std::move(blocked); }

}  // namespace engine
