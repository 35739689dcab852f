/*
 * Expands templates and records on demand by resource path and keeps each result, so a path is
 * built at most once. Template and Record follow `use` by recursion, copy the base, then lay the
 * file's own keys over the copy. A problem inside a source file is thrown by Fail, caught at the
 * file's own level, written to the caller's error list and remembered in failed_. A finished
 * source tree has its references rebased once before it is stored. Pack then writes a tree or
 * record out as JSON, and FromPacked reads such JSON back as a base for other templates.
 */
#include "TemplateExpander.h"

#include "engine/core/Type.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <stdexcept>

namespace content {

namespace {

// Ends the expansion of one source file at its first problem. Template and Record catch this type
// only, so other exceptions pass through them.
struct ExpandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Both bounds are inclusive, so min 2 and max 3 accept [x, y] and [x, y, z].
bool IsNumberList(const Json& v, size_t min, size_t max) {
    if (!v.is_array() || v.size() < min || v.size() > max) return false;
    return std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); });
}

// Fields that hold names: a plain number or boolean written there is meant as its text.
bool HoldsText(engine::FieldKind kind) {
    using K = engine::FieldKind;
    return kind == K::String || kind == K::Sprite || kind == K::Sound || kind == K::Asset || kind == K::Reference ||
           kind == K::Trigger;
}

// The JSON form of the scalar becomes the text: 5 turns into "5" and true into "true". Strings,
// null, lists and objects pass through unchanged.
Json AsText(const Json& value) {
    if (value.is_number() || value.is_boolean()) return value.dump();
    return value;
}

// Splits at the last colon, then at the first dot after it: "Ribbon/Title:Text.text" gives path
// "Ribbon/Title", component "Text" and field "text". Without a colon the path stays empty, which
// FindNode resolves to the declaring object itself. Both sides of the dot must be non-empty.
Param ParseParam(const std::string& text) {
    Param p;
    std::string rest = text;
    if (size_t colon = text.rfind(':'); colon != std::string::npos) {
        p.path = text.substr(0, colon);
        rest = text.substr(colon + 1);
    }
    size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
        throw ExpandError("expected \"Path/To:Component.field\", found \"" + text + "\"");
    }
    p.component = rest.substr(0, dot);
    p.field = rest.substr(dot + 1);
    return p;
}

ComponentNode* FindComponent(TemplateNode& node, const std::string& key) {
    for (auto& c : node.components) {
        if (c.key == key) return &c;
    }
    return nullptr;
}

}  // namespace

// Walks down one child name per path part and returns null at the first part without a match.
// Empty parts and "." are skipped, so "" and "." give `from` itself. There is no way up: ".." is
// looked up as a child's name. Among children with equal names the first is taken.
TemplateNode* FindNode(TemplateNode& from, const std::string& path) {
    TemplateNode* at = &from;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // After the last part, start moves past path.size() and ends the loop. For "Panel/Close"
        // (11 characters) it goes 0, 6, 12.
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (part.empty() || part == ".") continue;
        TemplateNode* next = nullptr;
        for (auto& child : at->children) {
            if (child.Name() == part) {
                next = &child;
                break;
            }
        }
        at = next;
    }
    return at;
}

// sources and errors are held by reference, so both must outlive the expander. An empty
// packedFallback is allowed; Template tests it before the call.
TemplateExpander::TemplateExpander(const std::map<std::string, SourceDoc>& sources,
                                   std::function<const Json*(const std::string&)> packedFallback,
                                   std::vector<std::string>& errors)
    : sources_(sources), packedFallback_(std::move(packedFallback)), errors_(errors) {}

// Does not return, and callers rely on that: they use the checked value on the next line without a
// further test.
void TemplateExpander::Fail(const Origin& origin, const std::string& message) {
    throw ExpandError(origin.Where() + ": " + message);
}

// Looks in the finished trees, then among the failed paths, then in the sources, and last asks the
// packed fallback. The returned pointer stays valid for the life of the expander, because each
// tree sits in its own unique_ptr and entries are not removed.
const TemplateNode* TemplateExpander::Template(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    if (failed_.count(path)) return nullptr;
    auto source = sources_.find(path);
    // A source that is a record does not count as a template, so its path goes to the fallback
    // like an unknown one.
    if (source == sources_.end() || IsRecord(source->second.data)) {
        const Json* packed = packedFallback_ ? packedFallback_(path) : nullptr;
        // A path found nowhere is not added to failed_. ExpandNode uses this to tell "no template"
        // from "has errors".
        if (!packed) return nullptr;
        auto node = std::make_unique<TemplateNode>(FromPacked(*packed, path));
        return (templates_[path] = std::move(node)).get();
    }
    // expanding_ is the stack of files now being expanded. If A uses B and B uses A, it holds [A,
    // B] when A is asked for again; A is marked as failed and null returned, which makes B fail
    // and then A, instead of recursing without end.
    if (std::find(expanding_.begin(), expanding_.end(), path) != expanding_.end()) {
        errors_.push_back(source->second.file + ": use: \"" + path + "\" uses itself");
        failed_.insert(path);
        return nullptr;
    }
    expanding_.push_back(path);
    std::unique_ptr<TemplateNode> node;
    try {
        const SourceDoc& doc = source->second;
        // "ui/Popup" gives "Popup"; a path without a slash is its own stem.
        std::string stem = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        node = std::make_unique<TemplateNode>(ExpandNode(doc.data, Origin{doc.file, ""}, stem));
        // The root of a file is named after the file unless it says otherwise.
        if (!doc.data.contains("name")) node->props["name"] = stem;
        // Must wait until the whole tree is built, since the depth of each object below the file's
        // root decides its prefix.
        RebaseReferences(*node, 0);
    } catch (const ExpandError& e) {
        errors_.push_back(e.what());
    }
    // Reached after success and after a caught ExpandError alike, so the stack matches the push
    // above in both cases.
    expanding_.pop_back();
    if (!node) {
        failed_.insert(path);
        return nullptr;
    }
    return (templates_[path] = std::move(node)).get();
}

namespace {

// Tells whether a list's element type stands for scene objects, whose entries are then paths:
// "Entity" itself or a registered type derived from Component.
bool NamesObjects(const std::string& detail) {
    if (detail == "Entity") return true;
    const engine::TypeInfo* type = engine::TypeRegistry::Find(detail);
    return type && type->IsA(engine::Component::StaticType());
}

// A path written from a template's root, made relative to the object `depth` levels below that root: "~" marks it,
// and the run time resolves it from the object holding the reference.
std::string FromOwner(const std::string& path, size_t depth) {
    std::string out = "~";
    for (size_t i = 0; i < depth; ++i) out += "/..";
    // "Panel/Close" at depth 2 becomes "~/../../Panel/Close"; "." at depth 1 becomes "~/..", the
    // root itself.
    if (!path.empty() && path != ".") out += "/" + path;
    return out;
}

// A path that already starts with "~" is left alone. This lets a tree that contains parts of an
// already rebased template go through the pass again without gaining a second prefix.
void RebasePath(Json& value, size_t depth) {
    if (value.is_string() && value.get<std::string>().rfind('~', 0) != 0)
        value = FromOwner(value.get<std::string>(), depth);
}

// An operation is either an object with a "target" path or a text with the path before its last
// colon. At depth 1 "Panel:Show" becomes "~/../Panel:Show". A text without a colon has no path
// part and stays as it is.
void RebaseOperation(Json& value, size_t depth) {
    if (value.is_object()) {
        if (auto target = value.find("target"); target != value.end()) RebasePath(*target, depth);
    } else if (value.is_string()) {
        std::string text = value.get<std::string>();
        size_t colon = text.rfind(':');
        if (colon != std::string::npos && text.rfind('~', 0) != 0) {
            value = FromOwner(text.substr(0, colon), depth) + text.substr(colon);
        }
    }
}

}  // namespace

// Once a file's tree is complete, every reference written in it (or inherited unchanged from the templates it used,
// which were rebased the same way when they were expanded) is made relative to the object that holds it. So a
// template's references keep pointing into that template wherever it is placed.
void RebaseReferences(TemplateNode& node, size_t depth) {
    // Only fields known to the type registry can be recognised as references; unknown types and
    // fields are skipped without an error.
    for (auto& component : node.components) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(component.type);
        if (!type) continue;
        for (auto it = component.fields.begin(); it != component.fields.end(); ++it) {
            const engine::FieldInfo* field = type->FindField(it.key());
            if (!field) continue;
            Json& value = it.value();
            bool list = field->kind == engine::FieldKind::List && value.is_array();
            if (field->kind == engine::FieldKind::Reference) {
                RebasePath(value, depth);
            } else if (field->kind == engine::FieldKind::Operation) {
                RebaseOperation(value, depth);
            } else if (list && field->detail == "OperationCall") {
                for (auto& item : value) RebaseOperation(item, depth);
            } else if (list && NamesObjects(field->detail)) {
                for (auto& item : value) RebasePath(item, depth);
            }
        }
    }
    // Each level down needs one more "/.." to get back to the root. Paths are therefore written
    // from the file's root, even when they stand deep inside children or an override.
    for (auto& child : node.children) RebaseReferences(child, depth + 1);
}

// Builds one object, either from a copy of the used template or from nothing but defaultName, and
// then applies the entry's own keys. With `use`, defaultName is ignored and the name comes from
// the base unless the entry sets one.
TemplateNode TemplateExpander::ExpandNode(const Json& data, const Origin& origin, const std::string& defaultName) {
    if (!data.is_object()) Fail(origin, "expected an object with a name, components and children");
    TemplateNode node;
    if (auto use = data.find("use"); use != data.end()) {
        if (!use->is_string()) Fail(origin.Sub("use"), "expected the path of a template");
        std::string base = use->get<std::string>();
        const TemplateNode* used = Template(base);
        if (!used) {
            if (failed_.count(base)) Fail(origin.Sub("use"), "template \"" + base + "\" has errors");
            Fail(origin.Sub("use"), "no template \"" + base + "\"");
        }
        // A deep copy: the stored template is shared by all its users, and the changes made by
        // Apply must not reach it.
        node = *used;
    } else {
        node.props["name"] = defaultName;
    }
    // Replaces the origin copied from the base, so the object points at the place that uses it.
    // Inherited components and fields keep the origins of the file that wrote them.
    node.origin = origin;
    Apply(node, data, origin, true);
    return node;
}

// Lays the keys of one YAML object over a node. It runs for new objects with allowUse true, and
// for inherited children and override targets with allowUse false, where the node already exists
// and a base can no longer be chosen.
void TemplateExpander::Apply(TemplateNode& node, const Json& data, const Origin& origin, bool allowUse) {
    if (!data.is_object()) Fail(origin, "expected an object");
    // Decides whether entries under children may change an existing child. In an object built
    // without a base they are simply appended, even when names repeat.
    bool inherited = data.contains("use") || !allowUse;
    // Parameters first, so that a template may declare and use them in one place.
    if (auto params = data.find("params"); params != data.end()) {
        if (!params->is_object()) Fail(origin.Sub("params"), "expected {name: \"Path:Component.field\"}");
        for (auto it = params->begin(); it != params->end(); ++it) {
            Origin at = origin.Sub("params").Sub(it.key());
            if (!it->is_string()) Fail(at, "expected \"Path/To:Component.field\"");
            Param p;
            try {
                p = ParseParam(it->get<std::string>());
            } catch (const ExpandError& e) {
                Fail(at, e.what());
            }
            // A parameter declared again under the same name replaces the inherited one.
            node.params[it.key()] = p;
        }
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        Origin at = origin.Sub(key);
        // The base itself was already copied in by ExpandNode; here the key is only checked.
        if (key == "use") {
            if (!allowUse) Fail(at, "an override cannot use another template");
        } else if (key == "params") {
        } else if (key == "remove") {
            if (!value.is_array()) Fail(at, "expected a list of components");
            for (size_t i = 0; i < value.size(); ++i) {
                std::string name = value[i].is_string() ? value[i].get<std::string>() : "";
                auto& list = node.components;
                auto found =
                    std::find_if(list.begin(), list.end(), [&](const ComponentNode& c) { return c.key == name; });
                // Removal goes by full key: "Image" leaves "Image#2" in place. Naming a component
                // that is not there is an error, so an outdated entry is noticed when the base
                // changes.
                if (found == list.end()) Fail(at.Index(i), "no component \"" + name + "\" to remove");
                list.erase(found);
            }
        } else if (key == "name" || key == "tag") {
            if (!value.is_string()) Fail(at, "expected a text");
            node.props[key] = value;
        } else if (key == "active") {
            if (!value.is_boolean()) Fail(at, "expected true or false");
            node.props[key] = value;
        } else if (key == "layer") {
            if (!value.is_number_integer()) Fail(at, "expected a whole number");
            node.props[key] = value;
        } else if (key == "position" || key == "at") {
            // Both spellings are stored as "position", the only one of the two that FromPacked
            // reads.
            if (!IsNumberList(value, 2, 3)) Fail(at, "expected [x, y] or [x, y, z]");
            node.props["position"] = value;
        } else if (key == "rotation" || key == "scale") {
            if (!value.is_number() && !IsNumberList(value, 3, 3)) Fail(at, "expected a number or [x, y, z]");
            node.props[key] = value;
        } else if (key == "children") {
            if (!value.is_array()) Fail(at, "expected a list of objects");
            for (size_t i = 0; i < value.size(); ++i) {
                const Json& child = value[i];
                Origin childAt = at.Index(i);
                TemplateNode* existing = nullptr;
                // An entry with its own `use` always becomes a new child, even if its name
                // matches. The search does not stop at the first hit, so the last child with that
                // name is the one changed. Children added earlier from the same list are
                // candidates too.
                if (inherited && child.is_object() && child.contains("name") && !child.contains("use")) {
                    std::string name = child["name"].is_string() ? child["name"].get<std::string>() : "";
                    for (auto& c : node.children) {
                        if (c.Name() == name) existing = &c;
                    }
                }
                if (existing)
                    Apply(*existing, child, childAt, false);
                else
                    node.children.push_back(ExpandNode(child, childAt, "Object"));
            }
        } else if (key == "override") {
            if (!value.is_object()) Fail(at, "expected {\"Path/To/Object\": {...}}");
            for (auto o = value.begin(); o != value.end(); ++o) {
                // The path starts at this node, not at the file's root, and the changes then
                // follow the rules for inherited objects, so children inside them are matched by
                // name.
                TemplateNode* target = FindNode(node, o.key());
                if (!target) Fail(at.Sub(o.key()), "no object \"" + o.key() + "\" in this template");
                Apply(*target, o.value(), at.Sub(o.key()), false);
            }
        } else if (!key.empty() && std::isupper(static_cast<unsigned char>(key[0]))) {
            SetComponent(node, key, value, at);
        } else if (auto param = node.params.find(key); param != node.params.end()) {
            // Parameters are tried last, so built-in keys and names starting with a capital take
            // precedence over them. With title declared as "Ribbon/Title:Text.text", `title:
            // Hello` sets field text of the component Text on Ribbon/Title. The recorded origin is
            // the place where title was given, not where it was declared.
            const Param& p = param->second;
            TemplateNode* target = FindNode(node, p.path);
            ComponentNode* component = target ? FindComponent(*target, p.component) : nullptr;
            if (!component) {
                Fail(at, "parameter \"" + key + "\" points at " + p.path + ":" + p.component + ", which is missing");
            }
            SetField(*component, p.field, value, at);
        } else {
            Fail(at, "unknown key (components are written TypeName: {fields})");
        }
    }
    // A parameter must lead somewhere, checked where it is declared.
    if (auto params = data.find("params"); params != data.end()) {
        // Runs after the main loop because the target may be a child or component added by this
        // same object. Only parameters declared here are checked; inherited ones are looked up
        // when a key uses them.
        for (auto it = params->begin(); it != params->end(); ++it) {
            const Param& p = node.params[it.key()];
            TemplateNode* target = FindNode(node, p.path);
            if (!target) Fail(origin.Sub("params").Sub(it.key()), "no object \"" + p.path + "\" in this template");
            if (!FindComponent(*target, p.component)) {
                Fail(origin.Sub("params").Sub(it.key()), "no " + p.component + " on \"" + p.path + "\"");
            }
        }
    }
}

// The part before "#" selects the type, while the whole key identifies the component: "Image#2"
// has type Image but stays apart from "Image". If the key already exists, the given fields are set
// on it and its other fields are kept.
void TemplateExpander::SetComponent(TemplateNode& node, const std::string& key, const Json& value, const Origin& at) {
    std::string typeName = key.substr(0, key.find('#'));
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    if (!type || !type->IsA(engine::Component::StaticType())) Fail(at, "no component type \"" + typeName + "\"");
    if (type->IsAbstract()) Fail(at, typeName + " is abstract");
    ComponentNode* component = FindComponent(node, key);
    if (!value.is_object() && !value.is_null()) Fail(at, "expected {field: value, ...}");
    if (!component) {
        node.components.push_back(ComponentNode{key, typeName, Json::object(), {}, at});
        // Taken after push_back, which may move the elements.
        component = &node.components.back();
    }
    if (value.is_null()) return;  // "Image:" alone adds one with its defaults
    for (auto it = value.begin(); it != value.end(); ++it) SetField(*component, it.key(), it.value(), at.Sub(it.key()));
}

// Replaces the whole value: a list or object given here is not merged with the inherited one. A
// field the type does not know is stored unchanged without an error, and its origin is kept with
// it.
void TemplateExpander::SetField(ComponentNode& component, const std::string& field, const Json& value,
                                const Origin& at) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(component.type);
    const engine::FieldInfo* info = type ? type->FindField(field) : nullptr;
    component.fields[field] = info && HoldsText(info->kind) ? AsText(value) : value;
    component.origins[field] = at;
}

// The counterpart of Pack. Packed components carry no "#2" key, so the type serves as key.
// References are not rebased here; when the tree becomes part of a source template, that
// template's own pass covers it and leaves paths with "~" alone.
TemplateNode TemplateExpander::FromPacked(const Json& packed, const std::string& path) {
    TemplateNode node;
    node.origin = Origin{path, ""};
    for (const char* key : {"name", "active", "tag", "layer", "position", "rotation", "scale"}) {
        if (packed.contains(key)) node.props[key] = packed[key];
    }
    for (const auto& c : packed.value("components", Json::array())) {
        ComponentNode component;
        component.type = component.key = c.value("type", std::string());
        component.fields = c.value("fields", Json::object());
        component.origin = node.origin;
        for (auto it = component.fields.begin(); it != component.fields.end(); ++it) {
            // Packed data has no YAML file to point at, so the resource path and a key such as
            // "Image.sprite" stand in for it.
            component.origins[it.key()] = Origin{path, component.key + "." + it.key()};
        }
        node.components.push_back(std::move(component));
    }
    for (const auto& child : packed.value("children", Json::array())) node.children.push_back(FromPacked(child, path));
    // Held in a local: items() of a temporary would outlive it in the loop.
    const Json params = packed.value("params", Json::object());
    for (const auto& [name, text] : params.items()) node.params[name] = ParseParam(text.get<std::string>());
    return node;
}

// Works like Template and shares its failed_ and expanding_, but has no packed fallback: a record
// can only be based on another source record.
const RecordDoc* TemplateExpander::Record(const std::string& path) {
    if (auto it = records_.find(path); it != records_.end()) return it->second.get();
    if (failed_.count(path)) return nullptr;
    auto source = sources_.find(path);
    if (source == sources_.end() || !IsRecord(source->second.data)) return nullptr;
    if (std::find(expanding_.begin(), expanding_.end(), path) != expanding_.end()) {
        errors_.push_back(source->second.file + ": use: \"" + path + "\" uses itself");
        failed_.insert(path);
        return nullptr;
    }
    expanding_.push_back(path);
    std::unique_ptr<RecordDoc> record;
    try {
        const SourceDoc& doc = source->second;
        Origin origin{doc.file, ""};
        record = std::make_unique<RecordDoc>();
        if (auto use = doc.data.find("use"); use != doc.data.end()) {
            if (!use->is_string()) Fail(origin.Sub("use"), "expected the path of a record");
            const RecordDoc* base = Record(use->get<std::string>());
            if (!base) Fail(origin.Sub("use"), "no record \"" + use->get<std::string>() + "\"");
            *record = *base;
        }
        record->origin = origin;
        // Indexing a const Json requires the key to exist; the IsRecord test above ensures it.
        const Json& type = doc.data["type"];
        if (!type.is_string()) Fail(origin.Sub("type"), "expected the name of a record type");
        // The types must be equal by name; a base of a parent or derived type is refused too.
        if (!record->type.empty() && record->type != type.get<std::string>()) {
            Fail(origin.Sub("type"), "a " + type.get<std::string>() + " cannot use a " + record->type);
        }
        record->type = type.get<std::string>();
        const engine::TypeInfo* info = engine::TypeRegistry::Find(record->type);
        if (!info) Fail(origin.Sub("type"), "no record type \"" + record->type + "\"");
        if (info->IsA(engine::Component::StaticType())) {
            Fail(origin.Sub("type"), record->type + " is a component: templates list components without type:");
        }
        for (auto it = doc.data.begin(); it != doc.data.end(); ++it) {
            if (it.key() == "type" || it.key() == "use") continue;
            const engine::FieldInfo* field = info->FindField(it.key());
            record->fields[it.key()] = field && HoldsText(field->kind) ? AsText(it.value()) : it.value();
            record->origins[it.key()] = origin.Sub(it.key());
        }
    } catch (const ExpandError& e) {
        errors_.push_back(e.what());
        // The record exists before the checks run, so it must be dropped here, or a half-filled
        // one would be stored as finished.
        record.reset();
    }
    expanding_.pop_back();
    if (!record) {
        failed_.insert(path);
        return nullptr;
    }
    return (records_[path] = std::move(record)).get();
}

// Origins and component keys are left out: "Image#2" is written with type "Image", and the order
// of the list keeps the two apart. Empty lists of components, children and parameters are omitted,
// which FromPacked reads as empty.
Json TemplateExpander::Pack(const TemplateNode& node) {
    Json out = Json::object();
    for (auto it = node.props.begin(); it != node.props.end(); ++it) out[it.key()] = it.value();
    if (!node.components.empty()) {
        Json& components = out["components"] = Json::array();
        for (const auto& c : node.components) components.push_back(Json{{"type", c.type}, {"fields", c.fields}});
    }
    if (!node.children.empty()) {
        Json& children = out["children"] = Json::array();
        for (const auto& child : node.children) children.push_back(Pack(child));
    }
    // Kept so that an overlay build can use this template with its short keys; the loader ignores it.
    if (!node.params.empty()) {
        Json& params = out["params"] = Json::object();
        for (const auto& [name, p] : node.params) {
            // Writes the form ParseParam reads: "Ribbon/Title:Text.text", or just "Text.text" when
            // the path is empty.
            params[name] = (p.path.empty() ? "" : p.path + ":") + p.component + "." + p.field;
        }
    }
    return out;
}

Json TemplateExpander::Pack(const RecordDoc& record) { return Json{{"type", record.type}, {"fields", record.fields}}; }

}  // namespace content
