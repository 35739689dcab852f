/*
 * Binds a timeline's tracks to an object tree and advances them over time. StepAll gives each
 * enabled player its scaled or unscaled frame time; Step moves the clock and hands the bound
 * tracks the interval from the previous time to the new one, which lets them act on moments a long
 * frame jumps over. Bound tracks keep references into the asset's tracks, so the tracks must
 * outlive them. Signals and clip events call out to other code that may destroy objects, even the
 * player, so refs are tested again after such calls.
 */
#include "engine/anim/Timeline.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <cmath>

TILVARO_ENUM(engine::TimelineWrap, "TimelineWrap", {"None", 0}, {"Hold", 1}, {"Loop", 2});

namespace engine {

void RegisterTimelineEnums() { TypeRegistry::AddEnum(EnumTraits<TimelineWrap>::Info()); }

TILVARO_DEFINE_TYPE(TimelineTrack)
void TimelineTrack::Describe(TypeBuilder<TimelineTrack>& t) { t.Field("path", &TimelineTrack::path); }

namespace {
// Works from the current time alone, so jumps and long frames give the same result as small steps.
// A span's end is exclusive: one that ends exactly at the timeline's end leaves the object
// inactive in the last step.
class ActivationPlayer : public TrackPlayer {
public:
    ActivationPlayer(const ActivationTrack& track, Entity* target) : track_(track), target_(target) {}
    void Evaluate(float time, float, bool) override {
        Entity* target = target_.Get();
        if (!target) return;
        bool active = false;
        for (const auto& span : track_.spans) active = active || (time >= span.x && time < span.y);
        target->SetActive(active);
    }

private:
    const ActivationTrack& track_;
    Ref<Entity> target_;
};

class AnimationPlayer : public TrackPlayer {
public:
    AnimationPlayer(const AnimationTrack& track, Entity* target) : track_(track), target_(target) {
        binding_.Bind(track.Clip(), *target);
    }
    void Evaluate(float time, float previous, bool fromStart) override {
        Entity* target = target_.Get();
        if (!target || time < track_.start) return;
        const ClipData& clip = track_.Clip();
        float local = time - track_.start;
        float length = clip.Length();
        // Events use the clip's own time, with the interval cut off at the clip's start. With
        // start 2, a step from 1.9 to 2.1 becomes 0 to 0.1 and counts as from the start, because
        // the clip began within this step.
        ClipBinding::FireEvents(clip, *target, std::max(0.f, previous - track_.start), local,
                                fromStart || previous < track_.start);
        // An event may have destroyed the target.
        if (!target_) return;
        // For a clip of length 2 at local time 5, a looping clip shows 1 and any other holds 2.
        binding_.Apply(clip.loop && length > 0 ? std::fmod(local, length) : std::min(local, length));
    }

private:
    const AnimationTrack& track_;
    Ref<Entity> target_;
    ClipBinding binding_;
};

// Raises the markers passed in a step by calling the named operation on each component of the
// receiver that has it. Receivers are looked up when the marker is due, not at bind time, so
// objects created during play can be reached.
class SignalPlayer : public TrackPlayer {
public:
    SignalPlayer(const SignalTrack& track, Entity* root) : track_(track), root_(root) {}
    void Evaluate(float time, float previous, bool fromStart) override {
        std::vector<const SignalMarker*> due;
        for (const auto& m : track_.markers) {
            // The interval excludes `previous` and includes `time`, so a marker on the border of
            // two steps is raised once. Only a play from the start includes `previous`; otherwise
            // a marker at 0 would be missed.
            if (m.time <= time && (m.time > previous || (fromStart && m.time >= previous))) due.push_back(&m);
        }
        // Stable, so markers with equal times keep their order in the track.
        std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
        for (const SignalMarker* marker : due) {
            Entity* root = root_.Get();
            if (!root) return;
            Entity* receiver = root->Find(marker->receiver);
            if (!receiver) {
                Log::Warning("Timeline signal \"{}\": no object \"{}\"", marker->operation, marker->receiver);
                continue;
            }
            // Collected before any call, because an operation may add or destroy components while
            // the list is being walked.
            std::vector<Ref<Component>> receivers;
            for (const auto& c : receiver->Components()) {
                if (c->Type().FindOperation(marker->operation)) receivers.emplace_back(c.get());
            }
            for (auto& ref : receivers) {
                if (Component* c = ref.Get())
                    c->Type().FindOperation(marker->operation)->call(c, marker->argument.get());
            }
        }
    }

private:
    const SignalTrack& track_;
    Ref<Entity> root_;
};
}  // namespace

TILVARO_DEFINE_TYPE(ActivationTrack)
void ActivationTrack::Describe(TypeBuilder<ActivationTrack>& t) { t.Field("spans", &ActivationTrack::spans); }
// Returns null when the path finds no object; the player then leaves this track out until it binds
// again.
std::unique_ptr<TrackPlayer> ActivationTrack::Bind(Entity& root) const {
    Entity* target = root.Find(path);
    return target ? std::make_unique<ActivationPlayer>(*this, target) : nullptr;
}
float ActivationTrack::End() const {
    float end = 0;
    for (const auto& s : spans) end = std::max(end, s.y);
    return end;
}

TILVARO_DEFINE_TYPE(AnimationTrack)
void AnimationTrack::Describe(TypeBuilder<AnimationTrack>& t) {
    t.Field("start", &AnimationTrack::start)
        .Field("clip", &AnimationTrack::clip)
        .Field("sharedClip", &AnimationTrack::sharedClip);
}
std::unique_ptr<TrackPlayer> AnimationTrack::Bind(Entity& root) const {
    Entity* target = root.Find(path);
    return target ? std::make_unique<AnimationPlayer>(*this, target) : nullptr;
}

TILVARO_DEFINE_RECORD(SignalMarker)
void SignalMarker::Describe(TypeBuilder<SignalMarker>& t) {
    t.Field("time", &SignalMarker::time)
        .Field("receiver", &SignalMarker::receiver)
        .Field("operation", &SignalMarker::operation);
    t.Custom("argument", FieldKind::Json, "",
             [](SignalMarker& m, const Json& v, LoadContext&) { m.argument = std::make_shared<Json>(v); });
}

TILVARO_DEFINE_TYPE(SignalTrack)
void SignalTrack::Describe(TypeBuilder<SignalTrack>& t) { t.Field("markers", &SignalTrack::markers); }
std::unique_ptr<TrackPlayer> SignalTrack::Bind(Entity& root) const {
    return std::make_unique<SignalPlayer>(*this, &root);
}
float SignalTrack::End() const {
    float end = 0;
    for (const auto& m : markers) end = std::max(end, m.time);
    return end;
}

TILVARO_DEFINE_TYPE(TimelineAsset)
void TimelineAsset::Describe(TypeBuilder<TimelineAsset>& t) {
    t.Field("duration", &TimelineAsset::duration);
    t.Custom("tracks", FieldKind::List, "TimelineTrack", [](TimelineAsset& a, const Json& v, LoadContext& c) {
        if (!v.is_array()) detail::BadValue(c, "a list of tracks", v);
        a.tracks.clear();
        std::string where = c.where;
        for (size_t i = 0; i < v.size(); ++i) {
            // Extends the error location with the entry's index, so a failure names the track. It
            // is rebuilt from `where` on each pass and restored after the loop.
            c.where = where + "[" + std::to_string(i) + "]";
            const Json& entry = v[i];
            const TypeInfo* type = entry.is_object() ? TypeRegistry::Find(entry.value("type", std::string())) : nullptr;
            if (!type || !type->IsA(TimelineTrack::StaticType()) || type->IsAbstract()) c.Fail("unknown track type");
            std::shared_ptr<TimelineTrack> track(static_cast<TimelineTrack*>(type->Create()));
            // "type" only selects the class to create, so it is removed from a copy before the
            // rest is read as that class's fields.
            Json fields = entry;
            fields.erase("type");
            type->ReadFields(track.get(), fields, c);
            a.tracks.push_back(std::move(track));
        }
        c.where = where;
    });
}

float TimelineAsset::Duration() const {
    // A set duration wins even when the tracks run longer.
    if (duration > 0) return duration;
    float end = 0;
    for (const auto& t : tracks) end = std::max(end, t->End());
    return end;
}

namespace {
// The enabled ones, in the order they were enabled; emptied with the runtime.
Static<std::vector<TimelinePlayer*>> players;
std::vector<TimelinePlayer*>& Players() { return players.Get(); }
}  // namespace

TILVARO_DEFINE_TYPE(TimelinePlayer)
void TimelinePlayer::Describe(TypeBuilder<TimelinePlayer>& t) {
    t.Custom("timeline", FieldKind::Asset, "TimelineAsset", [](TimelinePlayer& p, const Json& v, LoadContext& c) {
        TimelineAsset* timeline = nullptr;
        FieldCodec<TimelineAsset*>::Read(timeline, v, c);
        p.timeline_ = timeline;
    });
    t.Field("playOnAwake", &TimelinePlayer::playOnAwake_)
        .Field("wrap", &TimelinePlayer::wrap_)
        .Field("speed", &TimelinePlayer::speed_)
        .Field("unscaled", &TimelinePlayer::unscaled_);
    t.Operation("Play", &TimelinePlayer::Play).Operation("Stop", &TimelinePlayer::Stop);
}

// The list holds raw pointers, so a player must leave it before it dies.
TimelinePlayer::~TimelinePlayer() { std::erase(Players(), this); }

void TimelinePlayer::SetTimeline(TimelineAsset* timeline) {
    timeline_ = timeline;
    // The bound tracks refer to the old timeline's tracks. Nothing is bound again until Play or
    // SetTime.
    players_.clear();
}

void TimelinePlayer::Bind() {
    players_.clear();
    if (!timeline_) return;
    for (const auto& track : timeline_->tracks) {
        if (auto player = track->Bind(GetEntity())) players_.push_back(std::move(player));
    }
}

// Binds anew on each play, so paths are resolved against the object tree as it is now.
void TimelinePlayer::Play() {
    Bind();
    playing_ = true;
    paused_ = false;
    fromStart_ = true;
    time_ = 0;
}

void TimelinePlayer::Stop() {
    playing_ = false;
    time_ = 0;
}

void TimelinePlayer::SetTime(float seconds) {
    if (players_.empty()) Bind();
    time_ = std::max(0.f, seconds);
    // Passing the same time twice makes the interval empty, which is why no signal is raised.
    for (auto& p : players_) p->Evaluate(time_, time_, false);
}

void TimelinePlayer::OnEnable() {
    Players().push_back(this);
    if (playOnAwake_ && timeline_) Play();
}

// Keeps `time_`, but playback does not resume on enabling: it starts over if `playOnAwake_` is
// set, or waits for Play.
void TimelinePlayer::OnDisable() {
    std::erase(Players(), this);
    playing_ = false;
}

void TimelinePlayer::Step(float seconds) {
    if (!playing_ || paused_ || !timeline_) return;
    // Watches for the player being destroyed by something it evaluates; no member may be touched
    // after that.
    Ref<TimelinePlayer> alive(this);
    float duration = Duration();
    float previous = time_;
    bool fromStart = fromStart_;
    // Cleared before evaluating, so that a Play called from within a step can set it again for the
    // next one.
    fromStart_ = false;
    time_ += seconds * speed_;
    bool ended = time_ >= duration;
    if (ended && wrap_ == TimelineWrap::Loop && duration > 0) {
        // Finish the lap (firing what it passes), then carry on from the start.
        for (auto& p : players_) p->Evaluate(duration, previous, fromStart);
        if (!alive) return;
        // Keeps the overshoot. With duration 10, a step from 9.9 to 10.2 first shows 9.9 to 10,
        // then 0 to 0.2 as a fresh start, so markers at 0 are raised in each lap.
        time_ = std::fmod(time_, duration);
        previous = 0;
        fromStart = true;
        ended = false;
    }
    float shown = std::min(time_, duration);
    for (size_t i = 0; i < players_.size(); ++i) {
        players_[i]->Evaluate(shown, previous, fromStart);
        if (!alive) return;
    }
    if (!ended) return;
    // Time rests exactly on the end, without the overshoot. IsPlaying is false for both remaining
    // wrap modes, but only a held timeline can go on through Resume.
    time_ = duration;
    if (wrap_ == TimelineWrap::None)
        playing_ = false;
    else
        paused_ = true;  // hold the last frame
    // Raised last, after the state is settled, so a handler may start a new play or destroy the
    // player.
    Finished.Raise();
}

void TimelinePlayer::StepAll() {
    // Works on a copy of refs, because a step may enable, disable or destroy players. Those
    // enabled meanwhile wait for the next call.
    std::vector<Ref<TimelinePlayer>> refs(Players().begin(), Players().end());
    for (auto& ref : refs) {
        TimelinePlayer* player = ref.Get();
        if (player && player->IsActiveAndEnabled()) {
            player->Step(player->unscaled_ ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime());
        }
    }
}

}  // namespace engine
