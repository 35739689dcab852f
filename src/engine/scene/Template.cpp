/*
 * Turns a template's JSON tree into live objects in stages. BuildNode creates the nodes depth
 * first, inactive and detached from the target parent, while reference fields queue fixups in the
 * TemplateContext. Instantiate then runs the fixups, so a reference may point at an object built
 * later, copies each node's active flag back from the JSON, attaches the root and wakes the tree.
 * An exception while building or resolving is logged and gives null, so callers must check the
 * result.
 */
#include "engine/scene/Template.h"

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"

#include <nlohmann/json.hpp>

namespace engine {

Template::Template(std::string path, Json data)
    : path_(std::move(path)), data_(std::make_unique<Json>(std::move(data))) {
    // Read in the body because name_ is declared before data_: a member initializer for it would
    // run before data_ holds anything.
    name_ = data_->value("name", std::string());
}
Template::~Template() = default;

bool Template::ActiveSelf() const { return data_->value("active", true); }

namespace {

class TemplateContext : public LoadContext {
public:
    explicit TemplateContext(const std::string& path) { file = path; }
    Entity* Root() const override { return root; }
    Entity* Owner() const override { return owner; }
    void Defer(std::function<void()> fixup) override { deferred.push_back(std::move(fixup)); }
    // Reference fixups keep a C++ reference to the field they fill and to this context, so they
    // must run while both the built components and the context are alive.
    void RunDeferred() {
        for (size_t i = 0; i < deferred.size(); ++i) deferred[i]();
        deferred.clear();
    }
    Entity* root = nullptr;
    Entity* owner = nullptr;
    std::string file;
    std::vector<std::function<void()>> deferred;
};

// A single number fills all three axes. An array replaces only the axes it has and ignores entries
// past the third: scale [2, 3] with fallback 1 gives (2, 3, 1).
glm::vec3 ReadVec3(const Json& v, glm::vec3 fallback) {
    if (v.is_number()) return glm::vec3(v.get<float>());
    if (!v.is_array()) return fallback;
    glm::vec3 out = fallback;
    for (size_t i = 0; i < v.size() && i < 3; ++i) out[static_cast<int>(i)] = v[i].get<float>();
    return out;
}

}  // namespace

namespace detail {
// For example, "~/../../Panel/Close" becomes "Panel/Close", and a bare "~" becomes ".".
std::string WrittenPath(const std::string& path) {
    if (path.empty() || path[0] != '~') return path;
    std::string_view rest = std::string_view(path).substr(1);
    while (rest.substr(0, 3) == "/..") rest.remove_prefix(3);
    if (!rest.empty() && rest[0] == '/') rest.remove_prefix(1);
    return rest.empty() ? "." : std::string(rest);
}

Entity* ResolvePath(LoadContext& context, const std::string& path, Entity* owner) {
    if (!path.empty() && path[0] == '~') return owner ? owner->Find(std::string_view(path).substr(1)) : nullptr;
    Entity* root = context.Root();
    return root ? root->Find(path) : nullptr;
}
}  // namespace detail

// Builds one node and its children without waking anything: the caller activates the finished tree.
static Entity* BuildNode(Runtime& runtime, const Json& node, Entity* parent, TemplateContext& context,
                         std::vector<Entity*>& built, const std::string& where) {
    Entity* entity = runtime.CreateEntity(node.value("name", std::string("Object")), nullptr);
    entity->SetActive(false);  // a new root is active; keep it asleep while the tree is built
    built.push_back(entity);
    if (!context.root) context.root = entity;
    if (parent) entity->SetParent(parent);
    if (auto it = node.find("tag"); it != node.end()) entity->SetTag(it->get<std::string>());
    if (auto it = node.find("layer"); it != node.end()) entity->SetLayer(it->get<int>());
    if (auto it = node.find("position"); it != node.end()) entity->SetLocalPosition(ReadVec3(*it, glm::vec3(0)));
    if (auto it = node.find("rotation"); it != node.end()) {
        // A plain number turns about z only: 90 gives (0, 0, 90), where ReadVec3 would have set
        // all three axes.
        glm::vec3 euler = it->is_number() ? glm::vec3(0, 0, it->get<float>()) : ReadVec3(*it, glm::vec3(0));
        entity->SetLocalEulerAngles(euler);
    }
    if (auto it = node.find("scale"); it != node.end()) entity->SetLocalScale(ReadVec3(*it, glm::vec3(1)));
    if (auto it = node.find("components"); it != node.end()) {
        for (const auto& entry : *it) {
            std::string typeName = entry.value("type", std::string());
            const TypeInfo* type = TypeRegistry::Find(typeName);
            // Names the spot for error messages: a Button on child "Plus" of root "Shop" in
            // template "shop" reads "shop/Shop/Plus:Button".
            context.where = where + "/" + entity->Name() + ":" + typeName;
            if (!type || !type->IsA(Component::StaticType()) || type->IsAbstract()) {
                context.Fail("unknown component type");
            }
            Component* component = entity->AddComponent(*type);
            // Must be set before ReadFields, because a Ref field takes the owner while it is read,
            // not when its fixup runs; by then the context holds the last owner.
            context.owner = entity;
            if (auto fields = entry.find("fields"); fields != entry.end()) {
                type->ReadFields(component, *fields, context);
            }
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        for (const auto& child : *it) BuildNode(runtime, child, entity, context, built, where + "/" + entity->Name());
    }
    return entity;
}

Entity* Runtime::Instantiate(const Template& source, Entity* parent, bool keepName) {
    TemplateContext context(source.Path());
    std::vector<Entity*> built;
    Entity* root = nullptr;
    try {
        // Build detached and asleep: no hook runs until every object and reference exists.
        root = BuildNode(*this, source.Data(), nullptr, context, built, source.Path());
        for (Entity* e : built) e->building_ = true;
        context.RunDeferred();
    } catch (const std::exception& e) {
        Log::Error("{}: {}", source.Path(), e.what());
        for (Entity* b : built) b->building_ = false;
        if (root) DestroyNow(root);
        return nullptr;
    }
    // Restore each object's own active flag from the template, then wake the tree in one go.
    std::function<void(Entity*, const Json&)> restore = [&](Entity* e, const Json& node) {
        e->building_ = false;
        e->activeSelf_ = node.value("active", true);
        auto children = node.find("children");
        // Pairs children with JSON nodes by index, so it relies on both being in the same order.
        for (size_t i = 0; children != node.end() && i < e->children_.size(); ++i)
            restore(e->children_[i], (*children)[i]);
    };
    restore(root, source.Data());
    if (!keepName) root->SetName(root->Name() + "(Clone)");
    bool rootActive = root->activeSelf_;
    // The root counts as inactive while it is attached, which leaves the waking to the one
    // Activate call below. That call is skipped when the template's root is inactive or the parent
    // is not active in its hierarchy.
    root->activeSelf_ = false;
    root->SetParent(parent);
    root->activeSelf_ = rootActive;
    if (rootActive && (!parent || parent->activeInHierarchy_)) Activate(root);
    return root;
}

}  // namespace engine
