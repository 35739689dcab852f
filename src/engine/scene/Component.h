#pragma once
// The base of every behaviour attached to a scene object. The runtime calls its hooks:
//   Awake and OnEnable when its object first becomes active (inside Instantiate or SetActive(true)),
//   Start once, before its first Update, while active,
//   FixedUpdate, Update and LateUpdate every frame while active and enabled (only for classes that override them),
//   OnDisable when its object is deactivated or it is disabled, OnDestroy once, before it is gone.
// A component is owned by its object; refer to it by Ref<T>.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Type.h"

#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Entity;

class Component : public Trackable {
    TILVARO_ROOT_TYPE(Component)

public:
    Component() = default;
    ~Component() override;

    Entity& GetEntity() const { return *entity_; }
    const std::string& Name() const;
    // True while enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True from the call to Destroy on: the component is going, though Refs still read it until its OnDestroy ends.
    bool IsDestroying() const { return destroying_; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = true) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Starts a routine on this component: it runs to its first wait now and ends for good when the object is
    // deactivated or destroyed. Nothing starts on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // Which per-frame hooks a class overrides, found at compile time so that idle components cost nothing.
    template <typename T>
    static constexpr uint32_t CallbackMask() {
        uint32_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= TypeInfo::kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
            mask |= TypeInfo::kFixedUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= TypeInfo::kLateUpdate;
        return mask;
    }

private:
    friend class Entity;
    friend class Runtime;

    Entity* entity_ = nullptr;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool destroyed_ = false;
    int listIndex_[3] = {-1, -1, -1};
    std::vector<LifePtr> routines_;
};

}  // namespace engine
