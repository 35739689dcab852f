#pragma once
// Template fields that point at objects: a Ref<T> field holds the path of an object inside the same template
// ("Panel/Close", or "." for the root); for a component type, the component of that type on that object.
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"

namespace engine {

namespace detail {
// A path from the template's root, or, starting with "~", from `owner` (the object whose component holds the
// reference): the content build writes references of used templates that way, so "Plus" in a counter still means
// the counter's own child wherever the counter is placed.
Entity* ResolvePath(LoadContext& context, const std::string& path, Entity* owner);
// The path as its template wrote it, for messages.
std::string WrittenPath(const std::string& path);
}  // namespace detail

template <typename T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind kKind = FieldKind::Reference;
    static std::string Detail() {
        if constexpr (std::is_same_v<T, Entity>)
            return "Entity";
        else
            return T::StaticType().Name();
    }
    static void Read(Ref<T>& out, const Json& v, LoadContext& c) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) detail::BadValue(c, "the path of an object in this template", v);
        std::string path = v.get<std::string>();
        std::string where = c.where;
        Entity* owner = c.Owner();
        c.Defer([&out, &c, path, where, owner] {
            Entity* target = detail::ResolvePath(c, path, owner);
            c.where = where;
            if (!target) {
                c.Fail("no object \"" + detail::WrittenPath(path) + "\" in this template");
                return;
            }
            if constexpr (std::is_same_v<T, Entity>) {
                out = target;
            } else {
                T* component = target->GetComponent<T>();
                if (!component) {
                    c.Fail("\"" + detail::WrittenPath(path) + "\" has no " + T::StaticType().Name());
                    return;
                }
                out = component;
            }
        });
    }
    static void Write(const Ref<T>&, Json& out) { out = nullptr; }
};

}  // namespace engine
