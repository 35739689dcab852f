#pragma once
// Multicast events without results. Handlers run in the order added, over a snapshot taken when the raise begins:
// handlers added or removed during a raise take effect from the next raise. Adding twice calls twice; a removal
// takes out one (the latest), by owner and method; removing an absent handler does nothing. A handler whose owner
// is a destroyed engine object is dropped by itself.
#include "engine/core/Handle.h"
#include "engine/core/Log.h"

#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
// Identifies a handler for removal: the owner's address and the bytes of its member pointer (or a lambda's key).
struct HandlerKey {
    const void* owner = nullptr;
    unsigned char method[16] = {};
    bool operator==(const HandlerKey& other) const {
        return owner == other.owner && std::memcmp(method, other.method, sizeof method) == 0;
    }
};

template <typename M>
HandlerKey MakeKey(const void* owner, M method) {
    static_assert(sizeof(M) <= sizeof(HandlerKey::method));
    HandlerKey key;
    key.owner = owner;
    std::memcpy(key.method, &method, sizeof(M));
    return key;
}

void ReportHandlerError(const std::exception_ptr& error);
}  // namespace detail

template <typename... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A member handler. When T is an engine object, the handler is dropped once the object is destroyed.
    template <typename T, typename R>
    void Add(T* owner, R (T::*method)(Args...)) {
        AddEntry(detail::MakeKey(owner, method), LifeOf(owner),
                 [owner, method](Args... args) { (owner->*method)(args...); });
    }
    template <typename T, typename R>
    void Remove(T* owner, R (T::*method)(Args...)) {
        RemoveEntry(detail::MakeKey(owner, method));
    }

    // A free handler with a key of the caller's choice for removal (often the owner's address).
    void Add(const void* key, std::function<void(Args...)> fn) { AddEntry(detail::MakeKey(key, 0), {}, std::move(fn)); }
    // A handler tied to an engine object: dropped once the object is destroyed.
    template <typename T>
    requires std::is_base_of_v<Trackable, T>
    void Add(T* owner, std::function<void(Args...)> fn) {
        AddEntry(detail::MakeKey(owner, 0), LifeOf(owner), std::move(fn));
    }
    void Remove(const void* key) { RemoveEntry(detail::MakeKey(key, 0)); }

    void Clear() { handlers_.reset(); }
    bool Empty() const { return !handlers_ || handlers_->empty(); }
    size_t Count() const { return handlers_ ? handlers_->size() : 0; }

    // Raises the event. An exception in a handler is logged and the next handler still runs.
    void Raise(Args... args) {
        auto snapshot = handlers_;
        if (!snapshot) return;
        bool dropDead = false;
        for (const auto& entry : *snapshot) {
            if (entry.life.slot && !HandleTable::Resolve(entry.life.slot, entry.life.generation)) {
                dropDead = true;
                continue;
            }
            try {
                entry.fn(args...);
            } catch (...) {
                detail::ReportHandlerError(std::current_exception());
            }
        }
        if (dropDead) DropDead();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Life {
        uint32_t slot = 0;
        uint32_t generation = 0;
    };
    struct Entry {
        detail::HandlerKey key;
        Life life;
        std::function<void(Args...)> fn;
    };
    using List = std::vector<Entry>;

    template <typename T>
    static Life LifeOf(T* owner) {
        if constexpr (std::is_base_of_v<Trackable, T>) {
            return owner ? Life{owner->HandleSlot(), owner->HandleGeneration()} : Life{};
        } else {
            return {};
        }
    }

    // The list is copied on change, so a raise in progress keeps its snapshot.
    void AddEntry(detail::HandlerKey key, Life life, std::function<void(Args...)> fn) {
        auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
        next->push_back(Entry{key, life, std::move(fn)});
        handlers_ = std::move(next);
    }
    void RemoveEntry(const detail::HandlerKey& key) {
        if (!handlers_) return;
        for (size_t i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i].key == key) {
                auto next = std::make_shared<List>(*handlers_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = std::move(next);
                return;
            }
        }
    }
    void DropDead() {
        auto next = std::make_shared<List>();
        for (const auto& entry : *handlers_) {
            if (!entry.life.slot || HandleTable::Resolve(entry.life.slot, entry.life.generation))
                next->push_back(entry);
        }
        handlers_ = std::move(next);
    }

    std::shared_ptr<const List> handlers_;
};

}  // namespace engine
