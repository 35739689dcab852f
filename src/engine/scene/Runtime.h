#pragma once
// The runtime: every scene object, the frame loop and the class-wide state of the game. One exists at a time;
// destroying it ends every object and coroutine and resets every Static, so one process can boot the game twice.
//
// A frame runs, in order: input, platform completions, starts, fixed steps (with trigger overlaps), updates,
// late updates, tweens, timed waits, animators and timelines, camera brain, layout, end-of-frame waits,
// destruction, commit of saves, drawing. Modules attach their work to a phase with AddSystem.
#include "engine/core/Event.h"
#include "engine/scene/Entity.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Template;

enum class Phase {
    Input,
    Platform,
    FixedStep,  // runs once per fixed step, after FixedUpdate
    Update,     // after components' Update and the next-frame waits
    Tweens,
    Animation,
    CameraBrain,
    Layout,
    Commit,
    Draw,
    Count
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool Exists();

    // Objects.
    Entity* CreateEntity(std::string name, Entity* parent = nullptr);
    // Builds a template's objects under `parent`. An active template wakes (Awake, OnEnable) inside this call; an
    // inactive one at its first activation. The root's name gets " (Clone)" unless `keepName`.
    Entity* Instantiate(const Template& source, Entity* parent = nullptr, bool keepName = false);
    // Ends an object at this frame's destruction phase (or after `delay` scaled seconds).
    void Destroy(Entity* entity, float delay = 0);
    void Destroy(Component* component);
    // Ends it now: OnDisable and OnDestroy run inside the call, Refs read empty after it; memory goes at frame end.
    void DestroyImmediate(Entity* entity);
    void DestroyImmediate(Component* component);
    const std::vector<Entity*>& Roots() const { return roots_; }

    // Searches see active objects unless asked otherwise; they use indexes, so calling them every frame is fine.
    Entity* Find(std::string_view nameOrPath) const;
    Entity* FindWithTag(std::string_view tag) const;
    std::vector<Entity*> FindAllWithTag(std::string_view tag) const;
    Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false) const;
    std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive = false) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return static_cast<T*>(FindObjectOfType(T::StaticType(), includeInactive));
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : FindObjectsOfType(T::StaticType(), includeInactive)) out.push_back(static_cast<T*>(c));
        return out;
    }
    size_t EntityCount() const { return entityCount_; }

    // The frame. `realSeconds` is the wall time since the last frame; it is clamped before the game sees it.
    void Frame(double realSeconds);
    using System = std::function<void()>;
    void AddSystem(Phase phase, System system);
    // Runs before the phase's other systems, whatever the order modules were registered in (the input queue
    // becomes the frame's before anyone reads it).
    void AddSystemFirst(Phase phase, System system);
    // Work every new runtime needs (a module's systems), run by the constructor. Modules add theirs when they are
    // registered at start-up.
    using Installer = std::function<void(Runtime&)>;
    static void AddInstaller(const std::string& module, Installer installer);

    // Application events, sent to every active component.
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendQuit();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

private:
    friend class Entity;
    friend class Component;

    void Register(Entity* entity);
    void Register(Component* component);
    void Unregister(Component* component);
    void Rename(Entity* entity, const std::string& oldName);
    void Retag(Entity* entity, const std::string& oldTag);
    void Activate(Entity* entity);
    void Deactivate(Entity* entity);
    void EnableComponent(Component* component);
    void DisableComponent(Component* component);
    void DestroyNow(Entity* entity);
    void DestroyNow(Component* component);
    void RunStarts();
    void RunList(int list, void (Component::*hook)());
    void Compact(int list);
    void FreeGraveyard();
    void Broadcast(const std::function<void(Component*)>& call);

    std::vector<Entity*> roots_;
    std::vector<std::unique_ptr<Entity>> graveyardEntities_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    std::vector<std::unique_ptr<Entity>> all_;  // every live object, in no particular order
    std::unordered_map<std::string, std::vector<Entity*>> byName_;
    std::unordered_map<std::string, std::vector<Entity*>> byTag_;
    std::unordered_map<const TypeInfo*, std::vector<Component*>> byType_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Component*> lists_[3];
    bool listDirty_[3] = {};
    std::vector<Ref<Entity>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    struct Delayed {
        Ref<Entity> entity;
        double at;
    };
    std::vector<Delayed> delayedDestroy_;
    std::vector<System> systems_[static_cast<int>(Phase::Count)];
    double fixedAccumulator_ = 0;
    uint64_t nextSerial_ = 1;
    size_t entityCount_ = 0;
    bool quitRequested_ = false;
};

// Class-wide state that resets with the runtime: static instances, static events, flags.
//   static inline engine::Static<GameManager*> Instance;
class StaticRegistry {
public:
    static void Add(std::function<void()> reset);
    static void ResetAll();
};

template <typename T>
class Static {
public:
    Static() : value_() {
        StaticRegistry::Add([this] { value_ = T(); });
    }
    explicit Static(T initial) : value_(initial), initial_(std::make_shared<T>(initial)) {
        StaticRegistry::Add([this] { value_ = *initial_; });
    }
    Static(const Static&) = delete;
    Static& operator=(const T& value) {
        value_ = value;
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& Get() { return value_; }
    const T& Get() const { return value_; }
    T operator->() const requires std::is_pointer_v<T> { return value_; }

private:
    T value_;
    std::shared_ptr<T> initial_;
};

// A static event: its handlers are dropped with the runtime.
template <typename... Args>
class StaticEvent : public Event<Args...> {
public:
    StaticEvent() {
        StaticRegistry::Add([this] { this->Clear(); });
    }
};

}  // namespace engine
