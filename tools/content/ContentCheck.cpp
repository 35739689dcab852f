/*
 * Reads expanded content into throwaway objects and keeps only the error messages. Both checks go
 * through ReadField, which notes the place in the source and hands the value to the field's own
 * reader, and then through RunDeferred, which settles what the readers put off. CheckTemplate gets
 * its objects from Build as a tree of entities, while CheckRecord makes a single asset. A
 * CheckContext lives for one check and carries root, owner, place and deferred work between these
 * steps.
 */
#include "ContentCheck.h"

#include "engine/assets/Asset.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"

#include <optional>

namespace content {

namespace {

class CheckContext : public engine::LoadContext {
public:
    engine::Entity* Root() const override { return root; }
    engine::Entity* Owner() const override { return owner; }
    void Defer(std::function<void()> fixup) override { deferred.push_back(std::move(fixup)); }

    // The first entity built. Root and owner both stay null while a record is checked.
    engine::Entity* root = nullptr;
    engine::Entity* owner = nullptr;
    std::vector<std::function<void()>> deferred;
};

void ReadField(const engine::TypeInfo& type, void* object, const std::string& field, const Json& value,
               const Origin& origin, CheckContext& context, std::vector<std::string>& errors) {
    context.where = origin.Where();
    const engine::FieldInfo* info = type.FindField(field);
    if (!info) {
        errors.push_back(context.where + ": no field \"" + field + "\" on " + type.Name());
        return;
    }
    // A field without a reader is passed over without a message.
    if (!info->read) return;
    try {
        info->read(object, value, context);
    } catch (const std::exception& e) {
        // The text is taken as it comes, with no place added here. The fields after this one are
        // still read.
        errors.push_back(e.what());
    }
}

// Called once the whole tree or record has been read, so a fixup can reach entities that did not
// exist when its field was read. By then context.where still names the last field.
void RunDeferred(CheckContext& context, std::vector<std::string>& errors) {
    for (size_t i = 0; i < context.deferred.size(); ++i) {
        try {
            context.deferred[i]();
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    }
    context.deferred.clear();
}

engine::Entity* Build(engine::Runtime& runtime, const TemplateNode& node, engine::Entity* parent, CheckContext& context,
                      std::vector<std::string>& errors) {
    engine::Entity* entity = runtime.CreateEntity(node.Name(), nullptr);
    entity->SetActive(false);  // nothing wakes: this tree only exists to be read
    if (parent) entity->SetParent(parent);
    // Only the outermost call finds root empty, so it stays the top of the tree through the
    // recursion.
    if (!context.root) context.root = entity;
    for (const auto& component : node.components) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(component.type);
        if (!type) continue;  // reported by the expansion
        engine::Component* made = entity->AddComponent(*type);
        context.owner = entity;
        for (auto it = component.fields.begin(); it != component.fields.end(); ++it) {
            auto origin = component.origins.find(it.key());
            // A field can have been written elsewhere than its component. Without an origin of its
            // own it is placed under the component's, by its key.
            Origin at = origin != component.origins.end() ? origin->second : component.origin.Sub(it.key());
            ReadField(*type, made, it.key(), it.value(), at, context, errors);
        }
    }
    for (const auto& child : node.children) Build(runtime, child, entity, context, errors);
    return entity;
}

}  // namespace

void CheckTemplate(const std::string& path, const TemplateNode& root, std::vector<std::string>& errors) {
    std::optional<engine::Runtime> own;
    if (!engine::Runtime::Exists()) own.emplace();
    engine::Runtime& runtime = engine::Runtime::Current();
    CheckContext context;
    engine::Entity* built = Build(runtime, root, nullptr, context, errors);
    RunDeferred(context, errors);
    // Comes after the fixups, which may still work on the tree.
    runtime.DestroyImmediate(built);
}

void CheckRecord(const std::string& path, const RecordDoc& record, std::vector<std::string>& errors) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(record.type);
    if (!type) return;  // reported by the expansion
    // Create returns a void pointer, so this test has to come first: it is what makes the cast to
    // Asset below valid.
    if (!type->IsA(engine::Asset::StaticType())) {
        errors.push_back(record.origin.Sub("type").Where() + ": " + record.type + " is not a record type");
        return;
    }
    void* object = type->Create();
    if (!object) {
        errors.push_back(record.origin.Sub("type").Where() + ": " + record.type + " is abstract");
        return;
    }
    std::unique_ptr<engine::Asset> asset(static_cast<engine::Asset*>(object));
    asset->SetPath(path);
    CheckContext context;
    for (auto it = record.fields.begin(); it != record.fields.end(); ++it) {
        auto origin = record.origins.find(it.key());
        Origin at = origin != record.origins.end() ? origin->second : record.origin.Sub(it.key());
        ReadField(*type, object, it.key(), it.value(), at, context, errors);
    }
    RunDeferred(context, errors);
}

}  // namespace content
