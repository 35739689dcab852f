/*
 * Reads and writes template and record fields that name content. Each read goes through ReadName,
 * treats an empty result as none, and checks that the resource exists before accepting it. Pointer
 * fields load the resource at once, while AssetReference and SoundName keep just the text. Writing
 * gives back the name or path that reading takes.
 */
#include "engine/assets/AssetCodecs.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"

namespace engine {

namespace detail {

// Null and "" both come back empty, so callers need one test for none. The expected text goes into
// the error for any other kind of value.
std::string ReadName(const Json& value, LoadContext& context, const char* expected) {
    if (value.is_null()) return {};
    if (!value.is_string()) BadValue(context, expected, value);
    return value.get<std::string>();
}

const Sprite* ReadSprite(const Json& value, LoadContext& context) {
    std::string name = ReadName(value, context, "the name of a picture");
    if (name.empty()) return nullptr;
    if (!Resources::Exists<Sprite>(name)) context.Fail("no picture \"" + name + "\"");
    return Resources::Load<Sprite>(name);
}

Template* ReadTemplate(const Json& value, LoadContext& context) {
    std::string path = ReadName(value, context, "the path of a template");
    if (path.empty()) return nullptr;
    if (!Resources::Exists<Template>(path)) context.Fail("no template \"" + path + "\"");
    return Resources::Load<Template>(path);
}

void* ReadRecordPointer(const Resources::Kind& kind, const Json& value, LoadContext& context) {
    std::string path = ReadName(value, context, "the path of a record");
    if (path.empty()) return nullptr;
    if (!Resources::ExistsAs(kind, path)) {
        // Tells two mistakes apart: a path that exists as another kind is reported as the wrong
        // kind, one that exists nowhere as missing.
        if (Resources::Exists(path)) context.Fail("\"" + path + "\" is not a " + kind.name);
        context.Fail("no " + kind.name + " \"" + path + "\"");
    }
    void* record = Resources::LoadAny(kind, path);
    if (!record) context.Fail("cannot load " + kind.name + " \"" + path + "\"");
    return record;
}

}  // namespace detail

void FieldCodec<const Sprite*>::Write(const Sprite* const& in, Json& out) {
    if (in)
        out = in->name;
    else
        out = nullptr;
}

void FieldCodec<AssetReference>::Read(AssetReference& out, const Json& v, LoadContext& c) {
    out.path = detail::ReadName(v, c, "the path of a resource");
    if (!out.path.empty() && !Resources::Exists(out.path)) c.Fail("no resource \"" + out.path + "\"");
}

// An unset reference is written as "", not null; both read back as none.
void FieldCodec<AssetReference>::Write(const AssetReference& in, Json& out) { out = in.path; }

void FieldCodec<SoundName>::Read(SoundName& out, const Json& v, LoadContext& c) {
    out.name = detail::ReadName(v, c, "the name of a sound");
    if (!out.name.empty() && !Resources::Exists<AudioClip>(out.name)) c.Fail("no sound \"" + out.name + "\"");
}

void FieldCodec<SoundName>::Write(const SoundName& in, Json& out) { out = in.name; }

void FieldCodec<Template*>::Write(Template* const& in, Json& out) {
    if (in)
        out = in->Path();
    else
        out = nullptr;
}

}  // namespace engine
