#pragma once
// Handles to engine-owned things (scene objects, components, assets). A Ref reads as empty once its target is
// destroyed, while the memory itself lives on until the end of the frame. Refs are plain values: copy them freely.
#include <cstdint>
#include <vector>

namespace engine {

class Trackable;

// The slot table behind every Ref. A slot's generation changes when its target is invalidated, which empties every
// Ref that still names the old generation.
class HandleTable {
public:
    struct Slot {
        Trackable* target = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t Acquire(Trackable* target);
    static void Invalidate(uint32_t slot);
    static void Release(uint32_t slot);
    static Trackable* Resolve(uint32_t slot, uint32_t generation) {
        auto& slots = Slots();
        return slot < slots.size() && slots[slot].generation == generation ? slots[slot].target : nullptr;
    }
    static uint32_t Generation(uint32_t slot) { return Slots()[slot].generation; }

private:
    static std::vector<Slot>& Slots();
};

// Base of everything a Ref can point at.
class Trackable {
public:
    Trackable() : slot_(HandleTable::Acquire(this)), generation_(HandleTable::Generation(slot_)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { HandleTable::Release(slot_); }

    // True until Invalidate: the object is alive for every Ref that names it.
    bool IsAlive() const { return HandleTable::Resolve(slot_, generation_) == this; }
    uint32_t HandleSlot() const { return slot_; }
    uint32_t HandleGeneration() const { return generation_; }

protected:
    void Invalidate() { HandleTable::Invalidate(slot_); }

private:
    uint32_t slot_;
    uint32_t generation_;
};

// A weak reference that reads as empty once the target is destroyed. An inactive object is not empty.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            slot_ = target->HandleSlot();
            generation_ = target->HandleGeneration();
        }
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return static_cast<T*>(HandleTable::Resolve(slot_, generation_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return slot_ == other.slot_ && generation_ == other.generation_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
