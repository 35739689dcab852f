/*
 * Keeps a tree of scene objects with their transforms, active state and components. Moving an
 * object marks its subtree dirty, and WorldMatrix rebuilds the cached matrices on the next read,
 * parents first. Changes of name, tag, activity and parent are passed on to the runtime, which
 * also holds the list of roots. While `building_` is set, flags and links are stored but
 * activation and Awake are skipped.
 */
#include "engine/scene/Entity.h"

#include "engine/scene/Runtime.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>

namespace engine {

Entity::Entity(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Entity::~Entity() = default;

void Entity::SetName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    runtime_->Rename(this, old);
}

void Entity::SetTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    runtime_->Retag(this, old);
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    if (building_) return;
    // Under an inactive parent the object stays inactive whatever its own flag says, so the flag
    // is stored and the runtime is not told.
    bool parentActive = !parent_ || parent_->activeInHierarchy_;
    if (!parentActive) return;
    if (active)
        runtime_->Activate(this);
    else
        runtime_->Deactivate(this);
}

void Entity::SetParent(Entity* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read before the links change, while it is still the old world pose. The read also leaves
    // this object clean, so MarkDirty below walks the subtree instead of stopping at once.
    glm::mat4 world = WorldMatrix();
    auto& siblings = parent_ ? parent_->children_ : runtime_->roots_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = parent;
    (parent ? parent->children_ : runtime_->roots_).push_back(this);
    if (keepWorldPose) {
        glm::mat4 local = parent ? glm::inverse(parent->WorldMatrix()) * world : world;
        glm::vec3 skew;
        glm::vec4 perspective;
        // With an unturned, unscaled parent at x = 2 and the object at world x = 5, the local x
        // becomes 3. Skew and perspective are dropped, as the object stores just a position, a
        // rotation and a scale.
        glm::decompose(local, localScale_, localRotation_, localPosition_, skew, perspective);
    }
    MarkDirty();
    if (building_) return;
    bool shouldBeActive = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (shouldBeActive && !activeInHierarchy_)
        runtime_->Activate(this);
    else if (!shouldBeActive && activeInHierarchy_)
        runtime_->Deactivate(this);
}

int Entity::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : runtime_->roots_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Entity::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : runtime_->roots_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts places after the removal: in A, B, C, moving A to 2 gives B, C, A, and 9 is
    // clamped to the same place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// An empty path gives the object itself, empty parts are skipped, and ".." above a root gives
// null. The first child with a matching name that is not destroyed is taken, with no turning back:
// of two children named "a", "a/b" searches the first.
Entity* Entity::Find(std::string_view path) const {
    const Entity* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent_;
            continue;
        }
        const Entity* next = nullptr;
        for (const Entity* child : at->children_) {
            if (!child->destroyed_ && child->name_ == part) {
                next = child;
                break;
            }
        }
        at = next;
    }
    return const_cast<Entity*>(at);
}

bool Entity::IsChildOf(const Entity* ancestor) const {
    for (const Entity* e = parent_; e; e = e->parent_) {
        if (e == ancestor) return true;
    }
    return false;
}

// The inverse of SetLocalEulerAngles (rotation = Y * X * Z), so that angles read back as they were set.
glm::vec3 Entity::LocalEulerAngles() const {
    glm::mat3 m = glm::mat3_cast(localRotation_);  // m[column][row]
    float sinX = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: z is folded into y
        // With x = 90, y and z turn about the same vertical line: y = 30 and z = 10 read back as y
        // = 20 and z = 0, which is the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return glm::degrees(glm::vec3(x, y, z));
}

void Entity::SetLocalEulerAngles(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    // Z first, then X, then Y, as authored rotations expect.
    localRotation_ = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                     glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    MarkDirty();
}

glm::mat4 Entity::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

const glm::mat4& Entity::WorldMatrix() const {
    if (dirty_) {
        world_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
        dirty_ = false;
    }
    return world_;
}

// Moves made while the object is already dirty do not raise the version again, so a cache that
// stores it has to read WorldMatrix at the same time or it would miss later moves.
uint64_t Entity::TransformVersion() const { return version_; }

// A dirty object's descendants are dirty too (a child's matrix is only ever computed through its parent's), so
// the walk stops at the first one already marked.
void Entity::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    ++version_;
    for (Entity* child : children_) child->MarkDirty();
}

void Entity::SetPosition(const glm::vec3& world) {
    // Under an unturned parent at x = 2 with scale 2, world x = 10 becomes local x = 4.
    SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(world, 1)) : world);
}

glm::quat Entity::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Entity::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

glm::vec3 Entity::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

glm::vec3 Entity::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1));
}

void Entity::Attach(Component* component) {
    component->entity_ = this;
    components_.emplace_back(component);
    runtime_->Register(component);
    if (building_ || destroyed_) return;
    if (activeInHierarchy_) {
        component->awoken_ = true;
        component->Awake();
        // Awake can disable or destroy the component or deactivate the object, so these are tested
        // after it has run.
        if (component->enabled_ && activeInHierarchy_ && !component->destroyed_) runtime_->EnableComponent(component);
    }
}

Component* Entity::AddComponent(const TypeInfo& type) {
    // The type is tested before Create, so something that is not a component is not even made.
    void* made = type.IsA(Component::StaticType()) ? type.Create() : nullptr;
    if (!made) return nullptr;
    auto* component = static_cast<Component*>(made);
    Attach(component);
    return component;
}

Component* Entity::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_) {
        if (!c->destroyed_ && c->Type().IsA(type)) return c.get();
    }
    return nullptr;
}

// Depth first, the object before its children. Without `includeInactive` an inactive object ends
// the search of its whole branch.
Component* Entity::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* c = GetComponent(type)) return c;
    for (const Entity* child : children_) {
        if (auto* c = child->GetComponentInChildren(type, includeInactive)) return c;
    }
    return nullptr;
}

// Walks the live lists, so `visit` must not add or remove components or children in this subtree.
void Entity::CollectInChildren(const TypeInfo& type, bool includeInactive,
                               const std::function<void(Component*)>& visit) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (!c->destroyed_ && c->Type().IsA(type)) visit(c.get());
    }
    for (const Entity* child : children_) child->CollectInChildren(type, includeInactive, visit);
}

}  // namespace engine
