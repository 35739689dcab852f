/*
 * Finds, fills and writes objects through their type descriptions, and keeps the registry that
 * holds those descriptions by name. ReadFields matches each JSON key to a field along the base
 * chain and hands the value to that field's reader; Write goes the other way through the writers.
 * A reader that meets a bad value ends in BadValue, which reports through the LoadContext with the
 * path kept in where. The registry stores bare pointers, so whatever is registered must outlive
 * its use.
 */
#include "engine/core/Type.h"

#include "engine/core/TypeBuilder.h"

#include <map>
#include <stdexcept>

namespace engine {

// This version throws, but an override may return, so code after a Fail call must cope with both.
void LoadContext::Fail(const std::string& message) {
    throw std::runtime_error(where.empty() ? message : where + ": " + message);
}

// Starts at the most derived type, so its field hides a base field of the same name. The pointer
// aims into the fields vector and holds only while that vector does not grow.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (auto* t = this; t; t = t->base_) {
        for (const auto& f : t->fields) {
            if (f.name == name) return &f;
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (auto* t = this; t; t = t->base_) {
        for (const auto& o : t->operations) {
            if (o.name == name) return &o;
        }
    }
    return nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view name) const {
    for (auto* t = this; t; t = t->base_) {
        for (const auto& p : t->properties) {
            if (p.name == name) return &p;
        }
    }
    return nullptr;
}

// Visits the base first, the reverse of FindField, so a visitor that stores by name ends with the
// derived entry.
void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& visit) const {
    if (base_) base_->ForEachField(visit);
    for (const auto& f : fields) visit(f);
}

void TypeInfo::ForEachOperation(const std::function<void(const OperationInfo&)>& visit) const {
    if (base_) base_->ForEachOperation(visit);
    for (const auto& o : operations) visit(o);
}

// Fields missing from the value keep what the object already holds.
void TypeInfo::ReadFields(void* object, const Json& value, LoadContext& context) const {
    if (!value.is_object()) detail::BadValue(context, "a record", value);
    std::string where = context.where;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Built from the saved path on each pass: "Panel" and key "size" give "Panel.size", then
        // the next key starts from "Panel" again.
        context.where = where.empty() ? it.key() : where + "." + it.key();
        const FieldInfo* field = FindField(it.key());
        if (!field)
            context.Fail("unknown field of " + name_);
        else
            field->read(object, it.value(), context);
    }
    // Restored so that the caller's later messages name the caller's own place.
    context.where = where;
}

void TypeInfo::Write(const void* object, Json& out) const {
    // An object passed in keeps its unrelated keys; any other value is replaced.
    if (!out.is_object()) out = Json::object();
    ForEachField([&](const FieldInfo& f) {
        // Fields added through TypeBuilder::Custom have no writer and are left out.
        if (f.write) f.write(object, out[f.name]);
    });
}

// When two names share a number, the one listed first is returned.
const std::string* EnumInfo::NameOf(int value) const {
    for (const auto& [n, v] : values) {
        if (v == value) return &n;
    }
    return nullptr;
}

// Returns a pointer because 0 is a valid value; null means the name is unknown. Case counts.
const int* EnumInfo::ValueOf(std::string_view valueName) const {
    for (const auto& [n, v] : values) {
        if (n == valueName) return &v;
    }
    return nullptr;
}

namespace {
// The vectors keep the order of registration, the maps serve lookup. std::less<> lets a
// string_view be looked up without building a string.
struct Registry {
    std::vector<const TypeInfo*> types;
    std::vector<const EnumInfo*> enums;
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::map<std::string, const EnumInfo*, std::less<>> enumsByName;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

const char* KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vector: return "vector";
        case FieldKind::Color: return "color";
        case FieldKind::Enum: return "enum";
        case FieldKind::Reference: return "reference";
        case FieldKind::Asset: return "asset";
        case FieldKind::Sprite: return "sprite";
        case FieldKind::Sound: return "sound";
        case FieldKind::List: return "list";
        case FieldKind::Record: return "record";
        case FieldKind::Curve: return "curve";
        case FieldKind::Json: return "json";
        case FieldKind::Operation: return "operation";
        case FieldKind::Trigger: return "trigger";
    }
    return "json";
}
}  // namespace

void TypeRegistry::Add(const TypeInfo& type) {
    auto& r = TheRegistry();
    // emplace leaves an existing entry alone, so a second type of the same name is ignored and the
    // vector stays in step with the map.
    if (r.byName.emplace(type.Name(), &type).second) r.types.push_back(&type);
}
void TypeRegistry::AddEnum(const EnumInfo& info) {
    auto& r = TheRegistry();
    if (r.enumsByName.emplace(info.name, &info).second) r.enums.push_back(&info);
}
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}
const EnumInfo* TypeRegistry::FindEnum(std::string_view name) {
    auto& r = TheRegistry();
    auto it = r.enumsByName.find(name);
    return it == r.enumsByName.end() ? nullptr : it->second;
}
const std::vector<const TypeInfo*>& TypeRegistry::All() { return TheRegistry().types; }
const std::vector<const EnumInfo*>& TypeRegistry::AllEnums() { return TheRegistry().enums; }

Json TypeRegistry::Schema() {
    Json schema = Json::object();
    Json& types = schema["types"] = Json::object();
    for (const TypeInfo* type : All()) {
        Json t = Json::object();
        t["base"] = type->Base() ? Json(type->Base()->Name()) : Json();
        t["abstract"] = type->IsAbstract();
        Json& fields = t["fields"] = Json::object();
        // Inherited fields are listed again under each derived type, and a shadowing field
        // replaces the base's entry.
        type->ForEachField([&](const FieldInfo& f) {
            fields[f.name] = Json{{"kind", KindName(f.kind)}, {"detail", f.detail}};
        });
        Json& ops = t["operations"] = Json::object();
        type->ForEachOperation([&](const OperationInfo& o) { ops[o.name] = KindName(o.argument); });
        types[type->Name()] = std::move(t);
    }
    Json& enums = schema["enums"] = Json::object();
    for (const EnumInfo* e : AllEnums()) {
        Json values = Json::object();
        for (const auto& [n, v] : e->values) values[n] = v;
        enums[e->name] = std::move(values);
    }
    return schema;
}

namespace detail {
void BadValue(LoadContext& context, const char* expected, const Json& value) {
    std::string shown = value.dump();
    // 57 characters plus three dots keep the shown value at 60.
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    context.Fail(std::string("expected ") + expected + ", found " + shown);
    // Reached when an overridden Fail returns; callers use the value right after their check, so
    // this function must not return.
    throw std::runtime_error("unreachable");
}

// out needs room for count floats. Elements before a bad one are already written when it fails.
void ReadFloats(const Json& value, float* out, int count, LoadContext& context) {
    if (value.is_number() && count == 1) {
        out[0] = value.get<float>();
        return;
    }
    if (!value.is_array() || static_cast<int>(value.size()) != count) {
        BadValue(context, count == 2 ? "[x, y]" : count == 3 ? "[x, y, z]" : "[x, y, z, w]", value);
    }
    for (int i = 0; i < count; ++i) {
        if (!value[i].is_number()) BadValue(context, "a number", value[i]);
        out[i] = value[i].get<float>();
    }
}
}  // namespace detail

void FieldCodec<Color>::Read(Color& out, const Json& v, LoadContext& c) {
    if (v.is_string()) {
        auto parsed = Color::Parse(v.get<std::string>());
        if (!parsed) detail::BadValue(c, "a colour such as \"#FFC226\"", v);
        out = *parsed;
        return;
    }
    // Three numbers leave the last element at 1, so [1, 0, 0] is read as opaque red.
    float f[4] = {1, 1, 1, 1};
    if (v.is_array() && v.size() == 3)
        detail::ReadFloats(v, f, 3, c);
    else
        detail::ReadFloats(v, f, 4, c);
    out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Color>::Write(const Color& in, Json& out) { out = Json::array({in.r, in.g, in.b, in.a}); }

// A curve is a list of keys: [time, value] or [time, value, inTangent, outTangent]. Two-number keys get the
// slopes of a straight line through their neighbours.
void FieldCodec<Curve>::Read(Curve& out, const Json& v, LoadContext& c) {
    if (!v.is_array() || v.empty()) detail::BadValue(c, "a list of [time, value] keys", v);
    std::vector<Curve::Key> keys;
    std::vector<bool> explicitTangents;
    for (const auto& k : v) {
        float f[4] = {};
        if (k.is_array() && k.size() == 4)
            detail::ReadFloats(k, f, 4, c);
        else
            detail::ReadFloats(k, f, 2, c);
        keys.push_back({f[0], f[1], f[2], f[3]});
        explicitTangents.push_back(k.size() == 4);
    }
    // Runs after all keys are read, since a slope needs the next key too. For [0, 0], [1, 2], [3,
    // 3] the slopes are 2, 3 / 3 = 1 and 0.5.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (explicitTangents[i]) continue;
        size_t a = i > 0 ? i - 1 : i, b = i + 1 < keys.size() ? i + 1 : i;
        float dt = keys[b].time - keys[a].time;
        // A single key, or neighbours whose time does not increase, gets a flat slope instead of a
        // division by zero.
        float slope = dt > 0 ? (keys[b].value - keys[a].value) / dt : 0;
        keys[i].inTangent = keys[i].outTangent = slope;
    }
    out = Curve(std::move(keys));
}

// Writes four numbers per key, so reading them back takes the tangents as given and computes none.
void FieldCodec<Curve>::Write(const Curve& in, Json& out) {
    out = Json::array();
    for (const auto& k : in.Keys()) out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
}

}  // namespace engine
