#include "engine/core/Handle.h"

namespace engine {
// The table is never destroyed: objects that other static owners keep (the loaded resources) release their slots
// while the program exits, after every static made later than theirs is gone.
namespace {
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}
}  // namespace

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    // Slot 0 is never handed out, so a default Ref is empty.
    static auto* slots = new std::vector<Slot>(1, Slot{nullptr, 0});
    return *slots;
}

uint32_t HandleTable::Acquire(Trackable* target) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        uint32_t slot = free.back();
        free.pop_back();
        slots[slot].target = target;
        return slot;
    }
    slots.push_back(Slot{target, 1});
    return static_cast<uint32_t>(slots.size() - 1);
}

void HandleTable::Invalidate(uint32_t slot) { ++Slots()[slot].generation; }

void HandleTable::Release(uint32_t slot) {
    auto& s = Slots()[slot];
    ++s.generation;
    s.target = nullptr;
    FreeSlots().push_back(slot);
}

}  // namespace engine
