/*
 * Turns a class's Describe function into a filled TypeInfo. StaticType, defined by the macros at
 * the end, calls MakeType once; that creates the TypeInfo, sets its factory and callbacks, and
 * passes a TypeBuilder to Describe. Each Field call picks a FieldCodec from the member's C++ type
 * at compile time and stores lambdas that read and write the member through a void pointer. Codecs
 * check the JSON before they convert it and report a mismatch through detail::BadValue, which does
 * not return. Lists, maps and records hand their parts on to further codecs.
 */
#pragma once
// Describing a type: the fields a template sets and the operations it may call. Included by the source files that
// describe types, never by headers. Each value kind is read by a FieldCodec; modules add codecs for their own kinds
// (references, sprites, sounds) beside their types.
#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/Type.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// Left undefined here, so describing a field of an enum that has no TILVARO_ENUM fails to compile.
template <typename E>
struct EnumTraits;  // specialised by TILVARO_ENUM

// Also undefined, so a member type without a codec is a compile error at its Field call. A codec
// supplies kKind, Detail, Read and Write. Enable is a spare parameter for specialisations that
// select by condition.
template <typename M, typename Enable = void>
struct FieldCodec;

// Tests only that StaticType can be called. Polymorphic classes pass it as well, which is why the
// record codec below excludes them separately.
template <typename T>
concept Described = requires {
    T::StaticType();
};

namespace detail {
// The codecs rely on noreturn: they go straight on to convert the value after a failed check, with
// no return of their own.
[[noreturn]] void BadValue(LoadContext& context, const char* expected, const Json& value);
void ReadFloats(const Json& value, float* out, int count, LoadContext& context);
}  // namespace detail

// Strict: the numbers 0 and 1 are refused, as is the text "true".
template <>
struct FieldCodec<bool> {
    static constexpr FieldKind kKind = FieldKind::Bool;
    static std::string Detail() { return {}; }
    static void Read(bool& out, const Json& v, LoadContext& c) {
        if (!v.is_boolean()) detail::BadValue(c, "true or false", v);
        out = v.get<bool>();
    }
    static void Write(const bool& in, Json& out) { out = in; }
};
// Takes every integral type but bool, which has its own codec. JSON's 2.0 is refused too, since
// the library holds it as a floating-point number.
template <typename I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct FieldCodec<I> {
    static constexpr FieldKind kKind = FieldKind::Int;
    static std::string Detail() { return {}; }
    static void Read(I& out, const Json& v, LoadContext& c) {
        if (!v.is_number_integer()) detail::BadValue(c, "a whole number", v);
        out = v.get<I>();
    }
    static void Write(const I& in, Json& out) { out = in; }
};
// Whole numbers are accepted as well, so a template may write 3 for 3.0.
template <typename F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
    static constexpr FieldKind kKind = FieldKind::Float;
    static std::string Detail() { return {}; }
    static void Read(F& out, const Json& v, LoadContext& c) {
        if (!v.is_number()) detail::BadValue(c, "a number", v);
        out = v.get<F>();
    }
    static void Write(const F& in, Json& out) { out = in; }
};
template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind kKind = FieldKind::String;
    static std::string Detail() { return {}; }
    static void Read(std::string& out, const Json& v, LoadContext& c) {
        if (!v.is_string()) detail::BadValue(c, "a text", v);
        out = v.get<std::string>();
    }
    static void Write(const std::string& in, Json& out) { out = in; }
};
// Detail gives the number of parts, "3" for a vec3, so the schema can tell vectors apart though
// they share one kind. Read writes through the address of the first part, as glm keeps the parts
// side by side.
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr FieldKind kKind = FieldKind::Vector;
    static std::string Detail() { return std::to_string(N); }
    static void Read(V& out, const Json& v, LoadContext& c) { detail::ReadFloats(v, &out[0], N, c); }
    static void Write(const V& in, Json& out) {
        out = Json::array();
        for (int i = 0; i < N; ++i) out.push_back(in[i]);
    }
};
template <int N>
struct FieldCodec<glm::vec<N, int, glm::defaultp>> {
    using V = glm::vec<N, int, glm::defaultp>;
    static constexpr FieldKind kKind = FieldKind::Vector;
    static std::string Detail() { return std::to_string(N); }
    static void Read(V& out, const Json& v, LoadContext& c) {
        // ReadFloats fills only N of these, so N can be at most 4.
        float f[4] = {};
        detail::ReadFloats(v, f, N, c);
        // The cast drops the fraction toward zero: [1.9, -1.9] becomes (1, -1).
        for (int i = 0; i < N; ++i) out[i] = static_cast<int>(f[i]);
    }
    static void Write(const V& in, Json& out) {
        out = Json::array();
        for (int i = 0; i < N; ++i) out.push_back(in[i]);
    }
};
template <>
struct FieldCodec<Color> {
    static constexpr FieldKind kKind = FieldKind::Color;
    static std::string Detail() { return {}; }
    static void Read(Color& out, const Json& v, LoadContext& c);
    static void Write(const Color& in, Json& out);
};
template <>
struct FieldCodec<Curve> {
    static constexpr FieldKind kKind = FieldKind::Curve;
    static std::string Detail() { return {}; }
    static void Read(Curve& out, const Json& v, LoadContext& c);
    static void Write(const Curve& in, Json& out);
};
// Stores the value as it stands, with no check, so whoever uses the member must check its shape.
template <>
struct FieldCodec<Json> {
    static constexpr FieldKind kKind = FieldKind::Json;
    static std::string Detail() { return {}; }
    static void Read(Json& out, const Json& v, LoadContext&) { out = v; }
    static void Write(const Json& in, Json& out) { out = in; }
};
// Accepts a name or a number, but a number only if the enum lists it. With {"A", 0}, {"B", 1},
// both "B" and 1 give the second value, while 2 and "b" fail.
template <typename E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static constexpr FieldKind kKind = FieldKind::Enum;
    static std::string Detail() { return EnumTraits<E>::Info().name; }
    static void Read(E& out, const Json& v, LoadContext& c) {
        const EnumInfo& info = EnumTraits<E>::Info();
        if (v.is_number_integer()) {
            int value = v.get<int>();
            if (!info.NameOf(value)) detail::BadValue(c, info.name.c_str(), v);
            out = static_cast<E>(value);
            return;
        }
        if (!v.is_string()) detail::BadValue(c, info.name.c_str(), v);
        const int* value = info.ValueOf(v.get<std::string>());
        if (!value) detail::BadValue(c, info.name.c_str(), v);
        out = static_cast<E>(*value);
    }
    static void Write(const E& in, Json& out) {
        const std::string* name = EnumTraits<E>::Info().NameOf(static_cast<int>(in));
        // Names are preferred in the output; a value that has none is written as its number.
        if (name)
            out = *name;
        else
            out = static_cast<int>(in);
    }
};
// The kind is List whatever the element, and Detail passes on the element's own detail: a list of
// enums carries the enum's name, a list of numbers an empty text.
template <typename M>
struct FieldCodec<std::vector<M>> {
    static constexpr FieldKind kKind = FieldKind::List;
    static std::string Detail() { return FieldCodec<M>::Detail(); }
    static void Read(std::vector<M>& out, const Json& v, LoadContext& c) {
        if (!v.is_array()) detail::BadValue(c, "a list", v);
        // Clearing first makes each element start from its default, so nothing of the old list
        // shows through when a record element leaves out some fields.
        out.clear();
        out.resize(v.size());
        std::string where = c.where;
        for (size_t i = 0; i < v.size(); ++i) {
            // Messages point at the element: the third entry of "waves" is "waves[2]", and a field
            // inside it "waves[2].count".
            c.where = where + "[" + std::to_string(i) + "]";
            FieldCodec<M>::Read(out[i], v[i], c);
        }
        // The enclosing reader goes on with this context, so the index must come off again.
        c.where = where;
    }
    static void Write(const std::vector<M>& in, Json& out) {
        out = Json::array();
        for (const auto& item : in) {
            // Each element gets a fresh value, since the codecs assign to out or fill it as an
            // object.
            Json j;
            FieldCodec<M>::Write(item, j);
            out.push_back(std::move(j));
        }
    }
};
// A JSON object stands for the map. The schema shows it as plain Json with no detail, so key and
// value types are not described there.
template <typename K, typename V>
struct FieldCodec<std::map<K, V>> {
    static constexpr FieldKind kKind = FieldKind::Json;
    static std::string Detail() { return {}; }
    static void Read(std::map<K, V>& out, const Json& v, LoadContext& c) {
        if (!v.is_object()) detail::BadValue(c, "a map", v);
        // The JSON replaces the old entries; it is not merged into them.
        out.clear();
        for (auto it = v.begin(); it != v.end(); ++it) {
            K key{};
            // Object keys are text in JSON, so the key is wrapped as a text value and read by the
            // codec of K. That suits std::string keys and enums given by name.
            FieldCodec<K>::Read(key, Json(it.key()), c);
            // out[key] creates a default entry first, and the value is read into it in place.
            FieldCodec<V>::Read(out[key], it.value(), c);
        }
    }
    static void Write(const std::map<K, V>& in, Json& out) {
        out = Json::object();
        for (const auto& [k, v] : in) {
            Json key, value;
            FieldCodec<K>::Write(k, key);
            FieldCodec<V>::Write(v, value);
            // dump would put quotes around a text, so a text key is taken out with get.
            out[key.is_string() ? key.get<std::string>() : key.dump()] = value;
        }
    }
};
// A nested plain record with its own Describe.
template <typename R>
requires(Described<R> && !std::is_polymorphic_v<R>) struct FieldCodec<R> {
    static constexpr FieldKind kKind = FieldKind::Record;
    // Runs while the outer type is being described, and builds the record's type if need be. A
    // record must therefore not hold itself, even through a list: its StaticType would be entered
    // again during its own initialisation.
    static std::string Detail() { return R::StaticType().Name(); }
    static void Read(R& out, const Json& v, LoadContext& c) {
        if (!v.is_object()) detail::BadValue(c, "a record", v);
        // Fields the JSON leaves out keep the values already in out, which are usually the
        // member's defaults.
        R::StaticType().ReadFields(&out, v, c);
    }
    static void Write(const R& in, Json& out) { R::StaticType().Write(&in, out); }
};

namespace detail {
// Writes only the parts V has: one for a float or bool, four for a Color, length() for a vector.
// The remaining elements of out stay as the caller left them.
template <typename V>
void ToFloats(const V& value, float out[4]) {
    if constexpr (std::is_same_v<V, float>)
        out[0] = value;
    else if constexpr (std::is_same_v<V, bool>)
        out[0] = value ? 1.f : 0.f;
    else if constexpr (std::is_same_v<V, Color>) {
        out[0] = value.r, out[1] = value.g, out[2] = value.b, out[3] = value.a;
    } else {
        for (int i = 0; i < V::length(); ++i) out[i] = value[i];
    }
}
// The inverse of ToFloats. A bool turns true only above one half, so a curve running from 0 to 1
// switches just after 0.5 and exactly 0.5 is still false.
template <typename V>
V FromFloats(const float in[4]) {
    if constexpr (std::is_same_v<V, float>)
        return in[0];
    else if constexpr (std::is_same_v<V, bool>)
        return in[0] > 0.5f;
    else if constexpr (std::is_same_v<V, Color>)
        return Color{in[0], in[1], in[2], in[3]};
    else {
        V v;
        for (int i = 0; i < V::length(); ++i) v[i] = in[i];
        return v;
    }
}
// Float and bool are tested before the vector branch because they have no length() to call. A vec2
// gives Vector2 and a vec3 gives Vector3.
template <typename V>
constexpr PropertyInfo::Kind PropertyKindOf() {
    if constexpr (std::is_same_v<V, float>)
        return PropertyInfo::Kind::Float;
    else if constexpr (std::is_same_v<V, bool>)
        return PropertyInfo::Kind::Bool;
    else if constexpr (std::is_same_v<V, Color>)
        return PropertyInfo::Kind::Color;
    else if constexpr (V::length() == 2)
        return PropertyInfo::Kind::Vector2;
    else
        return PropertyInfo::Kind::Vector3;
}
}  // namespace detail

// Each call appends one entry and returns the builder, so calls can be chained. The stored lambdas
// cast the void pointer straight to T, so the pointer must be one made from a T, or from a derived
// object whose T part sits at the same address.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type_(type) {}

    template <typename M, typename C>
    TypeBuilder& Field(const char* name, M C::*member) {
        using Codec = FieldCodec<M>;
        // Names are not checked for duplicates. If one type adds a name twice, FindField returns
        // the first entry while the schema shows the last.
        type_.fields.push_back(FieldInfo{
            name, Codec::kKind, Codec::Detail(),
            [member](void* object, const Json& value, LoadContext& context) {
                // C may be a base of T: the cast gives a T, and the member pointer is then applied
                // to it.
                Codec::Read(static_cast<T*>(object)->*member, value, context);
            },
            [member](const void* object, Json& out) { Codec::Write(static_cast<const T*>(object)->*member, out); }});
        return *this;
    }

    // A field with its own reader, for values that need more than a member assignment.
    TypeBuilder& Custom(const char* name, FieldKind kind, std::string detail,
                        std::function<void(T&, const Json&, LoadContext&)> read) {
        // The null writer makes TypeInfo::Write pass over this field, so a custom field can be
        // read but does not appear in written JSON.
        type_.fields.push_back(FieldInfo{name, kind, std::move(detail),
                                         [read](void* object, const Json& value, LoadContext& context) {
                                             read(*static_cast<T*>(object), value, context);
                                         },
                                         nullptr});
        return *this;
    }

    // A value animations may drive, through a getter and a setter (float, bool, Color, glm::vec2 or vec3).
    template <typename V, typename C, typename G>
    TypeBuilder& Property(const char* name, G (C::*getter)() const, void (C::*setter)(V)) {
        using Value = std::decay_t<V>;
        // Value strips const and reference from the setter's parameter, so a setter taking const
        // Color& still gets its kind and conversions from Color. The getter's result must convert
        // to the same type.
        type_.properties.push_back(PropertyInfo{detail::PropertyKindOf<Value>(), name,
                                                [getter](const void* object, float out[4]) {
                                                    detail::ToFloats<Value>((static_cast<const T*>(object)->*getter)(),
                                                                            out);
                                                },
                                                [setter](void* object, const float in[4]) {
                                                    (static_cast<T*>(object)->*setter)(detail::FromFloats<Value>(in));
                                                }});
        return *this;
    }

    // An operation without argument, or with one argument of a field kind.
    template <typename R, typename C>
    TypeBuilder& Operation(const char* name, R (C::*method)()) {
        // The argument is ignored even if a binding supplies one. Kind Json is the mark for "no
        // argument".
        type_.operations.push_back(OperationInfo{
            name, [method](void* object, const Json*) { (static_cast<T*>(object)->*method)(); }, FieldKind::Json});
        return *this;
    }
    template <typename R, typename C, typename A>
    TypeBuilder& Operation(const char* name, R (C::*method)(A)) {
        using Arg = std::decay_t<A>;
        // The lambda keeps name as a bare pointer, unlike the entry's own name, which is copied
        // into a string. It must be a string literal or live just as long.
        type_.operations.push_back(OperationInfo{name,
                                                 [method, name](void* object, const Json* argument) {
                                                     // Without an argument the method is still called,
                                                     // with this value: 0, false or an empty text for the
                                                     // simple kinds.
                                                     Arg value{};
                                                     if (argument) {
                                                         // A plain context has no root or owner and runs
                                                         // deferred work at once, and its Fail throws. A bad
                                                         // argument to an operation "Play" gives "Play:
                                                         // expected a number, found true".
                                                         LoadContext context;
                                                         context.where = name;
                                                         FieldCodec<Arg>::Read(value, *argument, context);
                                                     }
                                                     (static_cast<T*>(object)->*method)(value);
                                                 },
                                                 FieldCodec<Arg>::kKind});
        return *this;
    }

private:
    // Not owned; the builder lives only for the Describe call, the TypeInfo until the program
    // ends.
    TypeInfo& type_;
};

// Root types declare Base as void, which has no StaticType, so they get null. For other types the
// call builds the base's description first, and a whole chain is ready before the derived type is
// made.
template <typename T>
const TypeInfo* BaseTypeOf() {
    if constexpr (requires { T::Base::StaticType(); })
        return &T::Base::StaticType();
    else
        return nullptr;
}
// A class takes part by offering a static CallbackMask template, which is given T itself; the
// result is stored as the type's callbacks_ bits. Classes without one get 0.
template <typename T>
constexpr uint32_t CallbacksOfType() {
    if constexpr (requires { T::template CallbackMask<T>(); })
        return T::template CallbackMask<T>();
    else
        return 0;
}

namespace detail {
// Must run once for each T. A second call would reuse the same static TypeInfo but run Describe
// again and append each entry twice; the static reference inside StaticType prevents that.
template <typename T>
TypeInfo& MakeType(const char* name, const TypeInfo* base, uint32_t callbacks) {
    static TypeInfo type(name, base);
    // An abstract class, or one without a public default constructor, gets no factory, so Create
    // returns null and IsAbstract is true for both.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        // The caller of Create owns the new object. The pointer must be cast back to T itself
        // before it is used or deleted.
        type.factory_ = [] { return static_cast<void*>(new T()); };
    }
    type.callbacks_ = callbacks;
    TypeBuilder<T> builder(type);
    T::Describe(builder);
    return type;
}
}  // namespace detail

// There is one static per enum type, so the first call's name and values stay and later calls
// return the same object. That keeps the pointers from NameOf and ValueOf, and those in the
// registry, valid.
template <typename E>
const EnumInfo& MakeEnum(const char* name, std::vector<std::pair<std::string, int>> values) {
    static EnumInfo info{name, std::move(values)};
    return info;
}

}  // namespace engine

// Defines StaticType for a class declared with TILVARO_TYPE or TILVARO_RECORD.
#define TILVARO_DEFINE_TYPE(Name)                                                                                     \
    const ::engine::TypeInfo& Name::StaticType() {                                                                    \
        static const ::engine::TypeInfo& type =                                                                       \
            ::engine::detail::MakeType<Name>(#Name, ::engine::BaseTypeOf<Name>(), ::engine::CallbacksOfType<Name>()); \
        return type;                                                                                                  \
    }
// Passes no base and no callbacks, so a record that derives from another must list the inherited
// members in its own Describe.
#define TILVARO_DEFINE_RECORD(Name)                                                                  \
    const ::engine::TypeInfo& Name::StaticType() {                                                   \
        static const ::engine::TypeInfo& type = ::engine::detail::MakeType<Name>(#Name, nullptr, 0); \
        return type;                                                                                 \
    }

// Gives an enum its names for templates and records: TILVARO_ENUM(ns::Kind, "Kind", {"A", 0}, {"B", 1}).
#define TILVARO_ENUM(Type, Name, ...)                                                                     \
    template <>                                                                                           \
    struct engine::EnumTraits<Type> {                                                                     \
        static const ::engine::EnumInfo& Info() { return ::engine::MakeEnum<Type>(Name, {__VA_ARGS__}); } \
    }
