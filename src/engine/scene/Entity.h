#pragma once
// A scene object: a name, a tag, a transform, ordered children and components. The runtime owns every object;
// refer to one by Ref<Entity>. Deactivation is immediate and covers the children; destruction happens at the end of
// the frame (or at once with DestroyImmediate), and the memory goes only after the frame has ended.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;

class Entity final : public Trackable {
public:
    ~Entity() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroying() const { return destroying_; }

    // Hierarchy. Children are ordered; later siblings draw above earlier ones.
    Entity* Parent() const { return parent_; }
    const std::vector<Entity*>& Children() const { return children_; }
    Entity* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    size_t ChildCount() const { return children_.size(); }
    void SetParent(Entity* parent, bool keepWorldPose = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A descendant by a path of names such as "Panel/Buttons/Play" (inactive ones included); "" or "." is this one.
    Entity* Find(std::string_view path) const;
    bool IsChildOf(const Entity* ancestor) const;

    // Transform, local to the parent.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        MarkDirty();
    }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = r;
        MarkDirty();
    }
    // Euler angles in degrees, applied Z, then X, then Y.
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        MarkDirty();
    }
    glm::vec3 Position() const { return glm::vec3(WorldMatrix()[3]); }
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 LossyScale() const;
    const glm::mat4& WorldMatrix() const;
    glm::mat4 LocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const { return glm::vec3(WorldMatrix() * glm::vec4(local, 1)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    // Changes whenever this object's world matrix may have changed; renderers cache against it.
    uint64_t TransformVersion() const;

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto* component = new T(std::forward<Args>(args)...);
        Attach(component);
        return component;
    }
    Component* AddComponent(const TypeInfo& type);
    template <typename T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (!c->destroyed_ && c->Type().IsA(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
        }
        return out;
    }
    // Depth first, own object first; inactive children included unless asked otherwise.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
    }
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        CollectInChildren(T::StaticType(), includeInactive, [&](Component* c) { out.push_back(static_cast<T*>(c)); });
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Entity* e = this; e; e = e->parent_) {
            if (auto* c = e->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    Runtime& GetRuntime() const { return *runtime_; }
    uint64_t Serial() const { return serial_; }

private:
    friend class Runtime;
    friend class Component;
    explicit Entity(Runtime& runtime, std::string name);

    void Attach(Component* component);
    void MarkDirty();
    void CollectInChildren(const TypeInfo& type, bool includeInactive,
                           const std::function<void(Component*)>& visit) const;

    Runtime* runtime_;
    uint64_t serial_ = 0;
    size_t allIndex_ = 0;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool destroyed_ = false;
    bool collected_ = false;  // in a destruction under way: one started from its hooks leaves it to that one
    bool building_ = false;   // inside Instantiate: hooks wait until the whole template exists

    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Component>> components_;

    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 world_{1};
    mutable bool dirty_ = true;
    mutable uint64_t version_ = 1;
};

template <typename T>
T* Component::GetComponent() const {
    return entity_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return entity_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return entity_->GetComponentInParent<T>();
}

}  // namespace engine
