#pragma once
// The dependency-injection container behind the boot context. It owns every service it makes for the life of the
// application and builds each one while its binding is made, so services come into being in binding order and each
// sees only what was bound before it.
//
// A class takes part by declaring, in one place, the fields it needs and the hooks that run once they are filled:
//   void Inject(Injection& in) {
//       Base::Inject(in);
//       in(dataService);                     // a field, resolved by its pointer type
//       in.Then([this] { Init(); });         // a post-construct hook
//   }
// Resolving a bound key yields its singleton; an unbound class is built anew on every resolution (and kept by the
// container); an unbound interface yields nothing.
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

class DiContainer;

namespace detail {
// A unique address per type: the container's key, no RTTI needed.
template <typename T>
const void* TypeKey() {
    static const char key = 0;
    return &key;
}
}  // namespace detail

// What a class's Inject receives: call it with each field to fill, and hand it the hooks to run afterwards.
class Injection {
public:
    explicit Injection(DiContainer& container) : container_(container) {}
    template <typename T>
    void operator()(T*& field);
    // Runs after every field of the object is filled, in the order given.
    void Then(std::function<void()> hook) { hooks_.push_back(std::move(hook)); }
    DiContainer& Container() const { return container_; }
    void RunHooks() {
        auto hooks = std::move(hooks_);
        for (auto& hook : hooks) hook();
    }

private:
    DiContainer& container_;
    std::vector<std::function<void()>> hooks_;
};

template <typename T>
concept HasInject = requires(T& t, Injection& in) {
    t.Inject(in);
};

class DiContainer {
public:
    DiContainer() { BindInstance<DiContainer>(this, false); }
    DiContainer(const DiContainer&) = delete;
    // Later services go first: they may still hold on to earlier ones.
    ~DiContainer() {
        while (!owned_.empty()) owned_.pop_back();
    }

    // Binds Key to a singleton of Impl, built, injected and post-constructed now.
    template <typename Key, typename Impl = Key>
    requires std::derived_from<Impl, Key> &&(!std::is_abstract_v<Impl>)Impl* BindSingleton() {
        Impl* made = BuildOwned<Impl>();
        singletons_[detail::TypeKey<Key>()] = static_cast<Key*>(made);
        return made;
    }

    // Binds Key to the Impl component of a new instance of `source`, injected now (its Awake has already run).
    template <typename Key, typename Impl = Key>
    requires std::derived_from<Impl, Key> Impl* BindTemplate(const engine::Template* source,
                                                             engine::Entity* parent = nullptr) {
        if (!source) throw std::runtime_error("binding " + Name<Key>() + ": no template");
        engine::Entity* object = engine::Runtime::Current().Instantiate(*source, parent);
        Impl* component = object ? object->GetComponentInChildren<Impl>() : nullptr;
        if (!component) throw std::runtime_error("binding " + Name<Key>() + ": the template has no " + Name<Impl>());
        singletons_[detail::TypeKey<Key>()] = static_cast<Key*>(component);
        InjectInto(*component);
        return component;
    }

    // Binds Key to an existing object, injected now unless told otherwise.
    template <typename Key>
    Key* BindInstance(Key* instance, bool inject = true) {
        singletons_[detail::TypeKey<Key>()] = instance;
        if (inject) InjectInto(*instance);
        return instance;
    }

    template <typename T>
    bool IsBound() const {
        return singletons_.count(detail::TypeKey<T>()) > 0;
    }

    template <typename T>
    T* Resolve() {
        auto it = singletons_.find(detail::TypeKey<T>());
        if (it != singletons_.end()) return static_cast<T*>(it->second);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            return BuildOwned<T>();
        } else {
            return nullptr;
        }
    }

    // Fills the fields and runs the post-construct hook of an object the container did not build.
    template <typename T>
    void InjectInto(T& object) {
        if constexpr (HasInject<T>) {
            Injection in(*this);
            object.Inject(in);
            in.RunHooks();
        }
    }

private:
    template <typename T>
    static std::string Name() {
        if constexpr (requires { T::StaticType(); })
            return T::StaticType().Name();
        else
            return "a service";
    }

    template <typename T>
    T* BuildOwned() {
        auto* made = new T();
        owned_.emplace_back(made, [](void* p) { delete static_cast<T*>(p); });
        InjectInto(*made);
        return made;
    }

    std::unordered_map<const void*, void*> singletons_;
    std::vector<std::unique_ptr<void, void (*)(void*)>> owned_;
};

template <typename T>
void Injection::operator()(T*& field) {
    field = container_.Resolve<T>();
}
