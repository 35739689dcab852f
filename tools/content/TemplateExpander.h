#pragma once
// Turns the YAML of templates and records into their packed form. A template may `use:` another and override its
// values; the expanded tree remembers where each value was written, so that a later check names the file and key.
//
// Template YAML, per object:
//   name, active, tag, layer, position (or at), rotation, scale   the object itself
//   TypeName: {field: value, ...}                                  a component (TypeName#2 for a second one;
//                                                                  `TypeName:` alone keeps its defaults)
//   remove: [TypeName]                                             drops an inherited component
//   children: [...]                                                child objects; under `use:` an entry whose name
//                                                                  matches an inherited child changes that child
//   use: path/Of/Template                                          start from another template
//   override: {"Panel/Close": {...}}                               change an inherited object by path
//   params: {title: "Ribbon/Title:Text.text"}                      short keys that users of this template may set
// Record YAML: `type: TypeName` and the fields; `use:` starts from another record.
#include "Yaml.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace content {

// Where a value was written: the file as shown in messages and the key path inside it.
struct Origin {
    std::string file;
    std::string key;
    Origin Sub(const std::string& part) const { return {file, key.empty() ? part : key + "." + part}; }
    Origin Index(size_t i) const { return {file, key + "[" + std::to_string(i) + "]"}; }
    std::string Where() const { return key.empty() ? file : file + ": " + key; }
};

struct ComponentNode {
    std::string key;  // "Image", or "Image#2"
    std::string type;
    Json fields = Json::object();
    std::map<std::string, Origin> origins;  // per field
    Origin origin;
};

struct Param {
    std::string path;  // of the object, relative to the object that declares it
    std::string component;
    std::string field;
};

struct TemplateNode {
    Json props = Json::object();  // name, active, tag, layer, position, rotation, scale
    std::vector<ComponentNode> components;
    std::vector<TemplateNode> children;
    std::map<std::string, Param> params;
    Origin origin;
    std::string Name() const { return props.value("name", std::string()); }
};

// Makes the references of a finished template tree relative to the objects that hold them (see the source).
void RebaseReferences(TemplateNode& node, size_t depth);

struct RecordDoc {
    std::string type;
    Json fields = Json::object();
    std::map<std::string, Origin> origins;
    Origin origin;
};

struct SourceDoc {
    std::string path;  // the resource path
    std::string file;  // as shown in messages, e.g. "content/ui/Popup.yaml"
    Json data;
};

class TemplateExpander {
public:
    // `packedFallback` gives the packed JSON of a template that is not among the sources (an overlay build uses
    // the shipped templates); it returns null when there is none.
    TemplateExpander(const std::map<std::string, SourceDoc>& sources,
                     std::function<const Json*(const std::string&)> packedFallback, std::vector<std::string>& errors);

    // The expanded template or record at a resource path; null after an error (reported once).
    const TemplateNode* Template(const std::string& path);
    const RecordDoc* Record(const std::string& path);

    static bool IsRecord(const Json& data) { return data.is_object() && data.contains("type"); }
    static Json Pack(const TemplateNode& node);
    static Json Pack(const RecordDoc& record);

private:
    void Fail(const Origin& origin, const std::string& message);
    TemplateNode ExpandNode(const Json& data, const Origin& origin, const std::string& defaultName);
    void Apply(TemplateNode& node, const Json& data, const Origin& origin, bool allowUse);
    void SetComponent(TemplateNode& node, const std::string& key, const Json& value, const Origin& origin);
    void SetField(ComponentNode& component, const std::string& field, const Json& value, const Origin& origin);
    TemplateNode FromPacked(const Json& packed, const std::string& path);

    const std::map<std::string, SourceDoc>& sources_;
    std::function<const Json*(const std::string&)> packedFallback_;
    std::vector<std::string>& errors_;
    std::map<std::string, std::unique_ptr<TemplateNode>> templates_;
    std::map<std::string, std::unique_ptr<RecordDoc>> records_;
    std::set<std::string> failed_;
    std::vector<std::string> expanding_;
};

TemplateNode* FindNode(TemplateNode& from, const std::string& path);

}  // namespace content
