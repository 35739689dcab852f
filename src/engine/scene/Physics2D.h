#pragma once
// 2D trigger colliders and pointer picking: the only physics the game needs. Triggers test the path each collider
// swept since the last fixed step, so nothing is jumped at 30 frames a second or at time scale 100. A tap reaches
// the topmost collider under the pointer only.
#include "engine/scene/Component.h"

#include "engine/input/Input.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Collider2D;

// Implemented by components that react to colliders of their object overlapping others.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerStay2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
};

// Implemented by components that react to the pointer on their object's collider.
class TapListener {
public:
    virtual ~TapListener() = default;
    virtual void OnTapDown() {}
    virtual void OnTapUp() {}
    // Released over the same collider it went down on.
    virtual void OnTap() {}
};

struct Bounds2D {
    glm::vec2 min{0}, max{0};
    bool Overlaps(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Bounds2D Union(const Bounds2D& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
};

class Collider2D : public Component {
    TILVARO_TYPE(Collider2D, Component)

public:
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }
    glm::vec2 Offset() const { return offset_; }
    void SetOffset(glm::vec2 offset) { offset_ = offset; }
    // The world-space box that holds the collider now.
    virtual Bounds2D WorldBounds() const = 0;
    virtual bool ContainsPoint(glm::vec2 world) const { return WorldBounds().Contains(world); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    bool isTrigger_ = false;
    glm::vec2 offset_{0};

private:
    friend class Physics2D;
    Bounds2D swept_;
    bool hasPrevious_ = false;
    Bounds2D previous_;
};

class BoxCollider2D : public Collider2D {
    TILVARO_TYPE(BoxCollider2D, Collider2D)

public:
    glm::vec2 Size() const { return size_; }
    void SetSize(glm::vec2 size) { size_ = size; }
    Bounds2D WorldBounds() const override;

private:
    glm::vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
    TILVARO_TYPE(CircleCollider2D, Collider2D)

public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    Bounds2D WorldBounds() const override;
    bool ContainsPoint(glm::vec2 world) const override;

private:
    float radius_ = 0.5f;
};

class Physics2D {
public:
    // The fixed step: sweeps, overlaps, and enter/stay/exit calls on both objects of each pair.
    static void Step();
    // The pointer phase: this frame's pointer events reach the topmost collider under the pointer that is not a
    // trigger.
    static void DispatchPointer(const std::vector<PointerEvent>& events);
    // Every enabled collider containing the point, topmost first.
    static std::vector<Collider2D*> OverlapPoint(glm::vec2 world);
    static std::vector<Collider2D*> OverlapBox(const Bounds2D& world);

    // Which collider is drawn on top: larger is higher. The render module installs one that follows sorting
    // layers and orders; without it, later objects are on top.
    using SortKey = std::function<int64_t(const Collider2D&)>;
    static void SetSortKey(SortKey key);
    // From view pixels to the world points under them, one per camera that could show colliders, front first.
    using PointerToWorld = std::function<std::vector<glm::vec2>(glm::vec2 viewPixels)>;
    static void SetPointerToWorld(PointerToWorld convert);
    // When this says the pointer is over the interface, taps do not reach colliders (the UI module installs it).
    static void SetPointerBlocked(std::function<bool()> blocked);
};

}  // namespace engine
