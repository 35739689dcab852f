/*
 * Turns clip data read from JSON into changes on live objects. Bind resolves each curve's path and
 * property name once against an object tree; Apply then samples the curves at a given time and
 * writes through the stored targets, with no name lookups. FireEvents needs no binding: it picks
 * the events in a time span and calls them on the root's components. Bound targets point into the
 * clip's curves, so the ClipData must outlive the binding and its curve list must not change
 * meanwhile.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"

#include <algorithm>

namespace engine {

TILVARO_DEFINE_RECORD(CurveBinding)
void CurveBinding::Describe(TypeBuilder<CurveBinding>& t) {
    t.Field("path", &CurveBinding::path).Field("property", &CurveBinding::property).Field("keys", &CurveBinding::keys);
}

TILVARO_DEFINE_RECORD(AnimationEvent)
void AnimationEvent::Describe(TypeBuilder<AnimationEvent>& t) {
    t.Field("time", &AnimationEvent::time).Field("operation", &AnimationEvent::operation);
    // The argument stays JSON until the operation is called with it; copies of an event share the
    // one value.
    t.Custom("argument", FieldKind::Json, "",
             [](AnimationEvent& e, const Json& v, LoadContext&) { e.argument = std::make_shared<Json>(v); });
}

TILVARO_DEFINE_RECORD(ClipData)
void ClipData::Describe(TypeBuilder<ClipData>& t) {
    t.Field("length", &ClipData::length)
        .Field("loop", &ClipData::loop)
        .Field("curves", &ClipData::curves)
        .Field("events", &ClipData::events);
}

// A given length wins even when keys lie beyond it. Otherwise the latest time counts: last keys at
// 0.5 and 0.8 with an event at 1.2 give 1.2. A clip with neither keys nor events has length 0, so
// check before dividing by it.
float ClipData::Length() const {
    if (length > 0) return length;
    float end = 0;
    for (const auto& c : curves) {
        // Taking the last key as the curve's end relies on keys being held in time order.
        if (!c.keys.Empty()) end = std::max(end, c.keys.Keys().back().time);
    }
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

TILVARO_DEFINE_TYPE(AnimationClip)
void AnimationClip::Describe(TypeBuilder<AnimationClip>& t) {
    t.Custom("clip", FieldKind::Record, "ClipData", [](AnimationClip& c, const Json& v, LoadContext& context) {
        ClipData::StaticType().ReadFields(&c.clip, v, context);
    });
}

namespace {
enum TransformProperty { kPosition, kScale, kRotation, kActive };

// An unknown name gives -2 rather than -1, because -1 in a target means every channel; Bind drops
// a curve whose named channel comes back negative.
int ChannelOf(const std::string& part) {
    if (part == "x" || part == "r") return 0;
    if (part == "y" || part == "g") return 1;
    if (part == "z" || part == "b") return 2;
    if (part == "w" || part == "a") return 3;
    return -2;
}
}  // namespace

void ClipBinding::Bind(const ClipData& clip, Entity& root) {
    targets_.clear();
    for (const auto& curve : clip.curves) {
        Target target;
        Entity* entity = root.Find(curve.path);
        if (!entity) continue;  // an object missing from this instance: the curve does nothing
        target.entity = entity;
        target.curve = &curve.keys;
        std::vector<std::string> parts;
        size_t start = 0;
        // Splits the name at its dots: "Image.color.a" becomes Image, color and a. A name without
        // dots gives one part, so parts[0] exists in either case.
        for (size_t dot; (dot = curve.property.find('.', start)) != std::string::npos; start = dot + 1) {
            parts.push_back(curve.property.substr(start, dot - start));
        }
        parts.push_back(curve.property.substr(start));
        const std::string& head = parts[0];
        // Index of the part that may name a channel: 1 after a transform name, as in "position.x",
        // and 2 after a component and its property.
        size_t channelPart = 1;
        if (head == "position")
            target.transformProperty = kPosition;
        else if (head == "scale")
            target.transformProperty = kScale;
        else if (head == "rotation")
            target.transformProperty = kRotation;
        else if (head == "active")
            target.transformProperty = kActive;
        else {
            const TypeInfo* type = TypeRegistry::Find(head);
            Component* component = type && parts.size() > 1 ? entity->GetComponent(*type) : nullptr;
            const PropertyInfo* property = component ? component->Type().FindProperty(parts[1]) : nullptr;
            // Null covers an unknown type, a name with no property part, a component the object
            // lacks and an unknown property alike.
            if (!property) {
                Log::Warning("Animation: no property \"{}\" on \"{}\"", curve.property, entity->Name());
                continue;
            }
            target.component = component;
            target.property = property;
            channelPart = 2;
        }
        if (parts.size() > channelPart) {
            target.channel = ChannelOf(parts[channelPart]);
            if (target.channel < 0) continue;
        } else if (target.transformProperty == kRotation) {
            target.channel = 2;  // a bare "rotation" turns about Z, as 2D art expects
        }
        targets_.push_back(target);
    }
}

// Each target reads the present value, changes its channels and writes it back, so separate curves
// for position.x and position.y combine instead of overwriting each other.
void ClipBinding::Apply(float time, float weight) const {
    for (const auto& t : targets_) {
        Entity* entity = t.entity.Get();
        if (!entity) continue;
        float value = t.curve->Evaluate(time);
        auto setChannels = [&](float v[4], int count) {
            // With weight 0.25, a channel holding 10 and a curve value of 20 gives 12.5. Full
            // weight assigns directly, so the result is exactly the curve's value.
            auto blend = [&](float& channel) { channel = weight >= 1 ? value : channel + (value - channel) * weight; };
            if (t.channel < 0) {
                for (int i = 0; i < count; ++i) blend(v[i]);
            } else if (t.channel < count) {
                // A channel past the count, such as "position.w", writes nothing.
                blend(v[t.channel]);
            }
        };
        if (t.property) {
            Component* component = t.component.Get();
            if (!component) continue;
            float v[4] = {0, 0, 0, 1};
            t.property->get(component, v);
            setChannels(v, 4);
            t.property->set(component, v);
            continue;
        }
        switch (t.transformProperty) {
            case kPosition: {
                glm::vec3 p = entity->LocalPosition();
                float v[4] = {p.x, p.y, p.z, 0};
                setChannels(v, 3);
                entity->SetLocalPosition({v[0], v[1], v[2]});
                break;
            }
            case kScale: {
                glm::vec3 s = entity->LocalScale();
                float v[4] = {s.x, s.y, s.z, 0};
                setChannels(v, 3);
                entity->SetLocalScale({v[0], v[1], v[2]});
                break;
            }
            case kRotation: {
                glm::vec3 r = entity->LocalEulerAngles();
                float v[4] = {r.x, r.y, r.z, 0};
                setChannels(v, 3);
                entity->SetLocalEulerAngles({v[0], v[1], v[2]});
                break;
            }
            // An on/off state cannot be moved part of the way, so the weight plays no part here.
            case kActive: entity->SetActive(value > 0.5f); break;
        }
    }
}

void ClipBinding::FireEvents(const ClipData& clip, Entity& root, float from, float to, bool includeFrom) {
    if (clip.events.empty() || to < from) return;
    Ref<Entity> alive(&root);
    std::vector<const AnimationEvent*> due;
    for (const auto& event : clip.events) {
        // Leaving out `from` keeps an event on a frame boundary from firing twice: after a span
        // ending at 0.5, the next one starts just past 0.5. A span that begins a state or a loop
        // includes it, so an event at 0 fires.
        bool inside = event.time <= to && (event.time > from || (includeFrom && event.time >= from));
        if (inside) due.push_back(&event);
    }
    // A stable sort keeps events with equal times in authored order.
    std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
    for (const AnimationEvent* e : due) {
        const AnimationEvent& event = *e;
        if (!alive) return;
        // Receivers are gathered before any call, since an operation may add or remove components
        // while the list is being walked; one that is gone by its turn is skipped.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : root.Components()) {
            if (c->Type().FindOperation(event.operation)) receivers.emplace_back(c.get());
        }
        if (receivers.empty())
            Log::Warning("Animation event \"{}\" has no receiver on \"{}\"", event.operation, root.Name());
        for (auto& ref : receivers) {
            if (Component* c = ref.Get()) c->Type().FindOperation(event.operation)->call(c, event.argument.get());
        }
    }
}

}  // namespace engine
