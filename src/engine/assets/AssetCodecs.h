#pragma once
// Template and record fields that name content: a picture (`const Sprite*`, by sprite name), a reference to any
// resource (AssetReference, by path), a template (`Template*`), another record (a pointer to an Asset type, by path)
// and a sound (SoundName). Each is read as a text; an empty text or null is "none". A name that is not packed fails
// the read with the field's key, which is how the content build rejects a mistyped picture or reference.
// Included by the source files that describe types, beside TypeBuilder.h.
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/TypeBuilder.h"

#include <type_traits>

namespace engine {

namespace detail {
// The text of a name field, or empty for null and "".
std::string ReadName(const Json& value, LoadContext& context, const char* expected);
const Sprite* ReadSprite(const Json& value, LoadContext& context);
Template* ReadTemplate(const Json& value, LoadContext& context);
void* ReadRecordPointer(const Resources::Kind& kind, const Json& value, LoadContext& context);
}  // namespace detail

template <>
struct FieldCodec<const Sprite*> {
    static constexpr FieldKind kKind = FieldKind::Sprite;
    static std::string Detail() { return {}; }
    static void Read(const Sprite*& out, const Json& v, LoadContext& c) { out = detail::ReadSprite(v, c); }
    static void Write(const Sprite* const& in, Json& out);
};

template <>
struct FieldCodec<AssetReference> {
    static constexpr FieldKind kKind = FieldKind::Asset;
    static std::string Detail() { return {}; }
    static void Read(AssetReference& out, const Json& v, LoadContext& c);
    static void Write(const AssetReference& in, Json& out);
};

template <>
struct FieldCodec<SoundName> {
    static constexpr FieldKind kKind = FieldKind::Sound;
    static std::string Detail() { return {}; }
    static void Read(SoundName& out, const Json& v, LoadContext& c);
    static void Write(const SoundName& in, Json& out);
};

template <>
struct FieldCodec<Template*> {
    static constexpr FieldKind kKind = FieldKind::Asset;
    static std::string Detail() { return "Template"; }
    static void Read(Template*& out, const Json& v, LoadContext& c) { out = detail::ReadTemplate(v, c); }
    static void Write(Template* const& in, Json& out);
};
template <>
struct FieldCodec<const Template*> {
    static constexpr FieldKind kKind = FieldKind::Asset;
    static std::string Detail() { return "Template"; }
    static void Read(const Template*& out, const Json& v, LoadContext& c) { out = detail::ReadTemplate(v, c); }
    static void Write(const Template* const& in, Json& out) {
        FieldCodec<Template*>::Write(const_cast<Template*>(in), out);
    }
};

// A pointer to a record of an Asset type, by its path.
template <typename A>
requires std::is_base_of_v<Asset, std::remove_const_t<A>>
struct FieldCodec<A*> {
    using Record = std::remove_const_t<A>;
    static constexpr FieldKind kKind = FieldKind::Asset;
    // By name, not StaticType(): a record may point at its own type while that type is being described.
    static std::string Detail() { return Record::kTypeName; }
    static void Read(A*& out, const Json& v, LoadContext& c) {
        out = static_cast<A*>(detail::ReadRecordPointer(Resources::KindOf<Record>(), v, c));
    }
    static void Write(A* const& in, Json& out) {
        if (in)
            out = in->Path();
        else
            out = nullptr;
    }
};

}  // namespace engine
