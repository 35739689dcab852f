/*
 * Owns the entities, drives the frame and decides when component hooks run. Activation and
 * deactivation keep the call lists that Frame walks, while Start waits in a queue for RunStarts.
 * DestroyNow runs the closing hooks, takes the object out of the indexes and parks its memory in a
 * graveyard, which Frame frees last. Hooks can create, switch or destroy objects while a loop is
 * running, so the loops lean on snapshots, Refs and indices, and on flags set ahead of the calls.
 * Modules plug in through installers and systems.
 */
#include "engine/scene/Runtime.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
Runtime* current = nullptr;

// Anything a hook throws is reported and swallowed here, so one failing component does not stop
// the rest of the loop or the frame.
template <typename F>
void Guard(F&& call) {
    try {
        call();
    } catch (...) {
        detail::ReportCoroutineError(std::current_exception());
    }
}

std::vector<std::function<void()>>& Resets() {
    // A function-local static exists from its first use, so resets can be added during static
    // initialisation of other source files.
    static std::vector<std::function<void()>> resets;
    return resets;
}

// Preorder walk of a subtree, taken before any hook runs, so hooks may change the hierarchy.
void CollectSubtree(Entity* root, std::vector<Entity*>& out, bool (*include)(const Entity*)) {
    // A rejected object cuts off its whole branch: its children are not looked at, even if they
    // would pass.
    if (!include(root)) return;
    out.push_back(root);
    for (Entity* child : root->Children()) CollectSubtree(child, out, include);
}
}  // namespace

static std::vector<std::pair<std::string, Runtime::Installer>>& Installers() {
    static std::vector<std::pair<std::string, Runtime::Installer>> installers;
    return installers;
}

void StaticRegistry::Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
void StaticRegistry::ResetAll() {
    for (auto& reset : Resets()) reset();
}

Runtime::Runtime() {
    if (current) throw std::logic_error("a runtime already exists");
    // Set before the installers run, so they can already reach this runtime through Current().
    current = this;
    Time::Reset();
    for (auto& [module, install] : Installers()) install(*this);
}

void Runtime::AddInstaller(const std::string& module, Installer installer) {
    for (auto& [name, existing] : Installers()) {
        if (name == module) return;  // registering a module twice installs it once
    }
    Installers().emplace_back(module, std::move(installer));
}

Runtime::~Runtime() {
    // A copy, because DestroyNow erases from roots_. A root already destroyed by another root's
    // hook is still readable, as the graveyard is freed only afterwards, and DestroyNow returns at
    // once for it.
    auto roots = roots_;
    for (Entity* root : roots) DestroyNow(root);
    FreeGraveyard();
    Scheduler::Current().DestroyAll();
    StaticRegistry::ResetAll();
    Time::Reset();
    current = nullptr;
}

Runtime& Runtime::Current() { return *current; }
bool Runtime::Exists() { return current != nullptr; }

Entity* Runtime::CreateEntity(std::string name, Entity* parent) {
    auto* entity = new Entity(*this, std::move(name));
    all_.emplace_back(entity);
    entity->allIndex_ = all_.size() - 1;
    Register(entity);
    entity->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(entity);
    // Under an inactive parent the new object stays inactive until the parent's branch is
    // activated.
    if (!parent || parent->activeInHierarchy_) Activate(entity);
    return entity;
}

void Runtime::Register(Entity* entity) {
    // Entities and components draw from one rising counter, so appending here keeps each index
    // list in creation order.
    entity->serial_ = nextSerial_++;
    byName_[entity->name_].push_back(entity);
    ++entityCount_;
}

void Runtime::Register(Component* component) {
    component->serial_ = nextSerial_++;
    byType_[&component->Type()].push_back(component);
}

void Runtime::Unregister(Component* component) {
    auto it = byType_.find(&component->Type());
    if (it == byType_.end()) return;
    auto& list = it->second;
    list.erase(std::find(list.begin(), list.end(), component));
}

// Expects name_ to hold the new name already; the old one is needed to find the list to leave.
// With serials 2 and 9 under the new name, an entity of serial 5 goes between them.
void Runtime::Rename(Entity* entity, const std::string& oldName) {
    auto& old = byName_[oldName];
    old.erase(std::find(old.begin(), old.end(), entity));
    // Keep creation order within a name, so searches are deterministic.
    auto& list = byName_[entity->name_];
    list.insert(std::upper_bound(list.begin(), list.end(), entity,
                                 [](const Entity* a, const Entity* b) { return a->serial_ < b->serial_; }),
                entity);
}

void Runtime::Retag(Entity* entity, const std::string& oldTag) {
    // An empty tag is not indexed, so there is no list to leave or to join for it.
    if (!oldTag.empty()) {
        auto& old = byTag_[oldTag];
        old.erase(std::find(old.begin(), old.end(), entity));
    }
    if (entity->tag_.empty()) return;
    auto& list = byTag_[entity->tag_];
    list.insert(std::upper_bound(list.begin(), list.end(), entity,
                                 [](const Entity* a, const Entity* b) { return a->serial_ < b->serial_; }),
                entity);
}

void Runtime::Activate(Entity* root) {
    std::vector<Entity*> waking;
    CollectSubtree(root, waking, [](const Entity* e) { return e->activeSelf_ && !e->destroyed_; });
    // The whole branch is marked before the first hook, so an Awake sees its children and later
    // siblings as active already.
    for (Entity* e : waking) e->activeInHierarchy_ = true;
    for (Entity* e : waking) {
        Ref<Entity> alive(e);
        // Indexed and re-measured each time, since a hook may add components to this entity. The
        // check inside stops the loop when a hook has destroyed or deactivated the entity.
        for (size_t i = 0; i < e->components_.size(); ++i) {
            if (!alive || !e->activeInHierarchy_) break;
            Component* c = e->components_[i].get();
            if (c->destroyed_) continue;
            if (!c->awoken_) {
                // Set before the call, so an activation started from inside Awake does not run it
                // a second time.
                c->awoken_ = true;
                Guard([c] { c->Awake(); });
            }
            // Everything is tested again because Awake may have disabled or destroyed the
            // component, or had it enabled through a nested activation. The pointer c stays
            // readable meanwhile, as a destroyed component is kept in the graveyard.
            if (alive && c->enabled_ && !c->enableCalled_ && e->activeInHierarchy_ && !c->destroyed_) {
                EnableComponent(c);
            }
        }
    }
}

void Runtime::Deactivate(Entity* root) {
    std::vector<Entity*> sleeping;
    CollectSubtree(root, sleeping, [](const Entity* e) { return e->activeInHierarchy_; });
    // Cleared for the whole branch first, so each OnDisable sees it as inactive.
    for (Entity* e : sleeping) e->activeInHierarchy_ = false;
    for (Entity* e : sleeping) {
        for (size_t i = 0; i < e->components_.size(); ++i) {
            Component* c = e->components_[i].get();
            if (c->enableCalled_) DisableComponent(c);
            // Routines stop when the object is deactivated; DisableComponent on its own leaves
            // them running.
            c->StopAllRoutines();
        }
    }
}

void Runtime::EnableComponent(Component* c) {
    c->enableCalled_ = true;
    uint32_t mask = c->Type().Callbacks();
    for (int list = 0; list < 3; ++list) {
        // Bits 0, 1 and 2 stand for Update, FixedUpdate and LateUpdate, matching the list numbers
        // Frame passes to RunList. A mask of 5 joins lists 0 and 2. An index below zero means not
        // in that list, which prevents a double entry.
        if ((mask & (1u << list)) && c->listIndex_[list] < 0) {
            c->listIndex_[list] = static_cast<int>(lists_[list].size());
            lists_[list].push_back(c);
        }
    }
    if (!c->started_) pendingStart_.push_back(Ref<Component>(c));
    Guard([c] { c->OnEnable(); });
}

void Runtime::DisableComponent(Component* c) {
    c->enableCalled_ = false;
    for (int list = 0; list < 3; ++list) {
        if (c->listIndex_[list] >= 0) {
            // The slot is emptied and not erased, because RunList may be walking this list right
            // now; Compact closes the gap later.
            lists_[list][static_cast<size_t>(c->listIndex_[list])] = nullptr;
            c->listIndex_[list] = -1;
            listDirty_[list] = true;
        }
    }
    Guard([c] { c->OnDisable(); });
}

void Runtime::Destroy(Entity* entity, float delay) {
    if (!entity || entity->destroying_ || entity->destroyed_) return;
    if (delay > 0) {
        // Not marked as destroying yet, so the object lives on normally until the time is reached,
        // and an earlier Destroy can still take it.
        delayedDestroy_.push_back({Ref<Entity>(entity), Time::NowPrecise() + delay});
        return;
    }
    entity->destroying_ = true;
    // Only this object's own components are marked now; the children follow when DestroyNow
    // collects the branch.
    for (auto& c : entity->components_) c->destroying_ = true;
    destroyQueue_.push_back(Ref<Entity>(entity));
}

void Runtime::Destroy(Component* component) {
    if (!component || component->destroying_ || component->destroyed_) return;
    component->destroying_ = true;
    destroyComponentQueue_.push_back(Ref<Component>(component));
}

void Runtime::DestroyImmediate(Entity* entity) {
    if (entity) DestroyNow(entity);
}
void Runtime::DestroyImmediate(Component* component) {
    if (component) DestroyNow(component);
}

void Runtime::DestroyNow(Entity* root) {
    if (root->destroyed_ || root->collected_) return;
    std::vector<Entity*> going;
    CollectSubtree(root, going, [](const Entity* e) { return !e->destroyed_ && !e->collected_; });
    // A hook below may destroy part of this subtree itself (a list closing as it is disabled): this destruction
    // already holds it, and it must go only once.
    for (Entity* e : going) e->collected_ = true;
    // Going from here on, so OnDisable can tell a destruction from a deactivation, as after a deferred Destroy.
    for (Entity* e : going) {
        e->destroying_ = true;
        for (auto& c : e->components_) c->destroying_ = true;
    }
    // Must come before destroyed_ is set, so that OnDisable runs while the objects still count as
    // existing.
    if (root->activeInHierarchy_) Deactivate(root);
    for (Entity* e : going) e->destroyed_ = true;
    // Everything still reads as present inside OnDestroy.
    for (Entity* e : going) {
        for (size_t i = 0; i < e->components_.size(); ++i) {
            Component* c = e->components_[i].get();
            c->destroying_ = true;
            // A component that never woke gets no OnDestroy, so Awake and OnDestroy stay paired.
            if (c->awoken_ && !c->destroyed_) Guard([c] { c->OnDestroy(); });
        }
    }
    // Only the top of the branch is unlinked; the links between the objects below it are left as
    // they are.
    auto& siblings = root->parent_ ? root->parent_->children_ : roots_;
    if (auto it = std::find(siblings.begin(), siblings.end(), root); it != siblings.end()) siblings.erase(it);
    for (Entity* e : going) {
        for (auto& c : e->components_) {
            c->destroyed_ = true;
            c->StopAllRoutines();
            // From here the components are out of the type index, and the hooks have all run, so
            // nothing below calls back into components.
            c->Invalidate();
            Unregister(c.get());
        }
        e->Invalidate();
        auto& named = byName_[e->name_];
        named.erase(std::find(named.begin(), named.end(), e));
        if (!e->tag_.empty()) {
            auto& tagged = byTag_[e->tag_];
            tagged.erase(std::find(tagged.begin(), tagged.end(), e));
        }
        size_t index = e->allIndex_;
        // Ownership moves to the graveyard and the last entity fills the hole. Removing index 1 of
        // 5 puts the entity from index 4 there and sets its allIndex_ to 1. This is quick but
        // breaks creation order in all_, which is why Broadcast sorts. The test skips the move
        // when the entity is itself the last.
        graveyardEntities_.push_back(std::move(all_[index]));
        if (index + 1 != all_.size()) {
            all_[index] = std::move(all_.back());
            all_[index]->allIndex_ = index;
        }
        all_.pop_back();
        --entityCount_;
    }
}

void Runtime::DestroyNow(Component* c) {
    if (c->destroyed_) return;
    c->destroying_ = true;
    // Same order as for a whole entity: OnDisable, then OnDestroy, and only then is the component
    // invalidated and taken out of the lists.
    if (c->enableCalled_) DisableComponent(c);
    if (c->awoken_) Guard([c] { c->OnDestroy(); });
    c->destroyed_ = true;
    c->StopAllRoutines();
    c->Invalidate();
    Unregister(c);
    auto& list = c->entity_->components_;
    // Searched for only after the hooks, since they may have changed the component list.
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    graveyardComponents_.push_back(std::move(*it));
    list.erase(it);
}

void Runtime::FreeGraveyard() {
    // Freeing may run destructors that let go of more objects; loop until nothing is left.
    while (!graveyardEntities_.empty() || !graveyardComponents_.empty()) {
        // The locals take the contents and free them at the end of each round, so destructors that
        // add to the graveyard fill fresh vectors.
        auto entities = std::move(graveyardEntities_);
        auto components = std::move(graveyardComponents_);
        graveyardEntities_.clear();
        graveyardComponents_.clear();
    }
}

Entity* Runtime::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string first(nameOrPath.substr(0, slash));
        for (Entity* root : roots_) {
            if (root->name_ == first && root->activeInHierarchy_) {
                // For "Panel/Buttons/Play" this asks each active root named Panel for
                // "Buttons/Play". The search below a root includes inactive objects, hence the
                // test on the result, and a miss moves on to the next root of that name.
                Entity* found = root->Find(nameOrPath.substr(slash + 1));
                if (found && found->activeInHierarchy_) return found;
            }
        }
        return nullptr;
    }
    auto it = byName_.find(std::string(nameOrPath));
    if (it == byName_.end()) return nullptr;
    // The list is in creation order, so the oldest active entity of that name wins.
    for (Entity* e : it->second) {
        if (e->activeInHierarchy_) return e;
    }
    return nullptr;
}

Entity* Runtime::FindWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    for (Entity* e : it->second) {
        if (e->activeInHierarchy_) return e;
    }
    return nullptr;
}

std::vector<Entity*> Runtime::FindAllWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    for (Entity* e : it->second) {
        if (e->activeInHierarchy_) out.push_back(e);
    }
    return out;
}

Component* Runtime::FindObjectOfType(const TypeInfo& type, bool includeInactive) const {
    Component* best = nullptr;
    for (const auto& [t, list] : byType_) {
        // Lists are kept per exact type, so derived types are found by testing every list. The
        // oldest match of each list competes on its serial.
        if (!t->IsA(type)) continue;
        for (Component* c : list) {
            if (c->destroyed_ || (!includeInactive && !c->entity_->activeInHierarchy_)) continue;
            if (!best || c->serial_ < best->serial_) best = c;
            break;  // lists are in creation order
        }
    }
    return best;
}

std::vector<Component*> Runtime::FindObjectsOfType(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    for (const auto& [t, list] : byType_) {
        if (!t->IsA(type)) continue;
        for (Component* c : list) {
            if (!c->destroyed_ && (includeInactive || c->entity_->activeInHierarchy_)) out.push_back(c);
        }
    }
    // Joins the per-type lists into creation order, whatever order the map gave them.
    std::sort(out.begin(), out.end(), [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
    return out;
}

void Runtime::AddSystem(Phase phase, System system) { systems_[static_cast<int>(phase)].push_back(std::move(system)); }
void Runtime::AddSystemFirst(Phase phase, System system) {
    auto& list = systems_[static_cast<int>(phase)];
    list.insert(list.begin(), std::move(system));
}

void Runtime::RunStarts() {
    // Objects created inside a Start also start now, before their first Update.
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : pending) {
            Component* c = ref.Get();
            if (!c || c->started_ || c->destroyed_) continue;
            if (!c->IsActiveAndEnabled()) continue;  // queued again at its next enable
            c->started_ = true;
            Guard([c] { c->Start(); });
        }
    }
}

void Runtime::RunList(int list, void (Component::*hook)()) {
    auto& components = lists_[list];
    // The count is fixed up front, so components enabled by a hook wait for the next pass. Emptied
    // slots and components whose Start has not run are skipped.
    size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->started_) Guard([c, hook] { (c->*hook)(); });
    }
    Compact(list);
}

void Runtime::Compact(int list) {
    if (!listDirty_[list]) return;
    listDirty_[list] = false;
    auto& components = lists_[list];
    size_t keep = 0;
    for (Component* c : components) {
        if (!c) continue;
        // Survivors slide down in order and their stored index follows, as DisableComponent uses
        // it to find the slot.
        c->listIndex_[list] = static_cast<int>(keep);
        components[keep++] = c;
    }
    components.resize(keep);
}

void Runtime::Frame(double realSeconds) {
    Time::Advance(realSeconds);
    // A system may add systems (a first load by reference inside a completion): those run from the next frame on,
    // and each call works on a copy so that the list may grow under it.
    auto run = [this](Phase phase) {
        auto& systems = systems_[static_cast<int>(phase)];
        for (size_t i = 0, count = systems.size(); i < count; ++i) {
            System system = systems[i];
            Guard(system);
        }
    };
    auto& scheduler = Scheduler::Current();

    run(Phase::Input);
    run(Phase::Platform);
    RunStarts();

    // Fixed steps follow scaled time; past ten a frame the rest is dropped (sweeps cover the distance).
    fixedAccumulator_ += Time::DeltaTime();
    int steps = static_cast<int>(std::floor(fixedAccumulator_ / Time::kFixedDeltaTime));
    // All whole steps are taken off before the cap, so dropped ones do not come back next frame.
    // With 12.5 steps gathered, 10 run, 2 are lost and the half step carries over.
    fixedAccumulator_ -= steps * static_cast<double>(Time::kFixedDeltaTime);
    steps = std::min(steps, 10);
    for (int i = 0; i < steps; ++i) {
        RunList(1, &Component::FixedUpdate);
        scheduler.RunFixedStep();
        run(Phase::FixedStep);
    }

    RunList(0, &Component::Update);
    scheduler.RunNextFrame();
    run(Phase::Update);
    RunList(2, &Component::LateUpdate);
    run(Phase::Tweens);
    scheduler.RunTimed();
    run(Phase::Animation);
    run(Phase::CameraBrain);
    run(Phase::Layout);
    scheduler.RunEndOfFrame();

    double now = Time::NowPrecise();
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (delayedDestroy_[i].at <= now) {
            // Copied out before the erase removes the entry. The index stays put, as the next
            // entry has moved into this place.
            Ref<Entity> target = delayedDestroy_[i].entity;
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
            if (target) Destroy(target.Get());
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; those go in this frame too.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        // Each batch is moved out first, so requests made by its hooks land in an empty queue for
        // the next round. A Ref whose object has already gone with its parent gives null and is
        // skipped.
        auto components = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& ref : components) {
            if (Component* c = ref.Get()) DestroyNow(c);
        }
        auto entities = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : entities) {
            if (Entity* e = ref.Get()) DestroyNow(e);
        }
    }

    // Commit and Draw follow the destruction, so they run without the objects destroyed this
    // frame, whose memory is freed only after both.
    run(Phase::Commit);
    run(Phase::Draw);
    FreeGraveyard();
}

void Runtime::Broadcast(const std::function<void(Component*)>& call) {
    std::vector<Ref<Component>> targets;
    for (auto& e : all_) {
        if (!e->activeInHierarchy_) continue;
        for (auto& c : e->components_) {
            // Only enabled_ is asked for here, not whether Start has run. Refs are kept because
            // one call may destroy a later target.
            if (c->enabled_ && !c->destroyed_) targets.emplace_back(c.get());
        }
    }
    std::sort(targets.begin(), targets.end(),
              [](const Ref<Component>& a, const Ref<Component>& b) { return a->serial_ < b->serial_; });
    for (auto& ref : targets) {
        if (Component* c = ref.Get()) Guard([&] { call(c); });
    }
}

void Runtime::SendPause(bool paused) {
    Broadcast([paused](Component* c) { c->OnApplicationPause(paused); });
}
void Runtime::SendFocus(bool focused) {
    Broadcast([focused](Component* c) { c->OnApplicationFocus(focused); });
}
void Runtime::SendQuit() {
    Broadcast([](Component* c) { c->OnApplicationQuit(); });
}

}  // namespace engine
