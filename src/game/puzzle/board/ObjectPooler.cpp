/*
 * Builds a list of pool entries, makes the copies they ask for, and serves requests by searching
 * those copies by template name. OnEnable loads the list and publishes the pool, and Start then
 * fills it. GetPooledObject takes the first free copy and makes another only when none is free.
 * Everything hangs on itemName matching the template's name and on the active flag, which is the
 * sole record of whether a copy is in use.
 */
#include "game/puzzle/board/ObjectPooler.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/scene/Template.h"
#include "game/puzzle/pieces/Item.h"

#include <algorithm>

TILVARO_DEFINE_RECORD(ObjectPoolItem)
void ObjectPoolItem::Describe(engine::TypeBuilder<ObjectPoolItem>& t) {
    t.Field("objectToPool", &ObjectPoolItem::objectToPool)
        .Field("poolName", &ObjectPoolItem::poolName)
        .Field("amountToPool", &ObjectPoolItem::amountToPool)
        .Field("shouldExpand", &ObjectPoolItem::shouldExpand)
        .Field("inEditor", &ObjectPoolItem::inEditor);
}

TILVARO_DEFINE_TYPE(PoolerScriptable)
void PoolerScriptable::Describe(engine::TypeBuilder<PoolerScriptable>& t) {
    t.Field("itemsToPool", &PoolerScriptable::itemsToPool);
}

TILVARO_DEFINE_TYPE(PoolBehaviour)
void PoolBehaviour::Describe(engine::TypeBuilder<PoolBehaviour>& t) {
    t.Field("poolName", &PoolBehaviour::poolName)
        .Field("amountToPool", &PoolBehaviour::amountToPool)
        .Field("shouldExpand", &PoolBehaviour::shouldExpand)
        .Field("parentPath", &PoolBehaviour::parentPath);
}

// The entry is usable only if source is set, since CreateObject ignores entries without a
// template. The inEditor flag keeps its default.
ObjectPoolItem PoolBehaviour::ConvertToObjectPoolItem() const {
    ObjectPoolItem item;
    item.objectToPool = source;
    item.poolName = poolName;
    item.amountToPool = amountToPool;
    item.shouldExpand = shouldExpand;
    return item;
}

TILVARO_DEFINE_TYPE(ObjectPooler)
void ObjectPooler::Describe(engine::TypeBuilder<ObjectPooler>& t) {
    t.Field("rootPoolName", &ObjectPooler::rootPoolName);
}

namespace {

// The pool tag written on a template's root, read from the packed template without making it.
bool ReadTag(const engine::Template& source, ObjectPoolItem& out) {
    const engine::Json& data = source.Data();
    auto components = data.find("components");
    // A template without components, or without the pool tag among them, is left out of the pool.
    if (components == data.end()) return false;
    for (const auto& entry : *components) {
        if (entry.value("type", std::string()) != PoolBehaviour::StaticType().Name()) continue;
        engine::Json fields = entry.value("fields", engine::Json::object());
        out.objectToPool = &source;
        // Fields absent from the tag fall back to an empty group, amount 0 and expansion allowed:
        // no copies are made ahead, but one is made at the first request.
        out.poolName = fields.value("poolName", std::string());
        out.amountToPool = fields.value("amountToPool", 0);
        out.shouldExpand = fields.value("shouldExpand", true);
        return true;
    }
    return false;
}

}  // namespace

void ObjectPooler::OnEnable() {
    LoadFromScriptable();
    Instance = this;
    ClearNullElements();
}

void ObjectPooler::Start() {
    for (const ObjectPoolItem& item : itemsToPool) CreateObject(item);
}

void ObjectPooler::OnDestroy() {
    // A newer pool may have taken over Instance, and clearing it then would cut that pool off.
    if (Instance.Get() == this) Instance = nullptr;
}

void ObjectPooler::LoadFromScriptable() {
    loaded_ = true;
    // Cleared first, so that enabling the pool again does not list the entries twice.
    itemsToPool.clear();
    // The settings are optional: without them the list holds only the tagged templates.
    PoolSettings = engine::Resources::Exists<PoolerScriptable>("Settings/PoolSettings")
                       ? engine::Resources::Load<PoolerScriptable>("Settings/PoolSettings")
                       : nullptr;
    // The entries are copied, so the tagged templates appended below do not end up in the settings
    // asset.
    if (PoolSettings) itemsToPool = PoolSettings->itemsToPool;
    for (const char* folder : {"Blocks", "Prefabs"}) {
        for (engine::Template* source : engine::Resources::LoadAll<engine::Template>(folder)) {
            ObjectPoolItem item;
            if (ReadTag(*source, item)) itemsToPool.push_back(item);
        }
    }
}

void ObjectPooler::CreateObject(const ObjectPoolItem& item) {
    if (!item.objectToPool) return;
    const std::string& name = item.objectToPool->Name();
    // Copies in use count too. If one name is listed with 5 and then 8, the first entry makes 5
    // and the second only the missing 3.
    int have = static_cast<int>(std::count_if(pooledObjects.begin(), pooledObjects.end(),
                                              [&](const auto& copy) { return copy && copy->itemName == name; }));
    for (; have < item.amountToPool; ++have) CreatePooledObject(item);
}

// Expects an entry with a template. The copy is placed under its group, tagged, and listed in
// pooledObjects.
PoolBehaviour* ObjectPooler::CreatePooledObject(const ObjectPoolItem& item) {
    engine::Runtime& runtime = GetEntity().GetRuntime();
    engine::Entity* copy = runtime.Instantiate(*item.objectToPool, nullptr, true);
    if (!copy) return nullptr;
    // Kept asleep while it is placed: a copy wakes when it is first handed out.
    copy->SetActive(false);
    copy->SetParent(GetParentPoolObject(item.poolName));
    // The plain template name matters beyond this pool: DestroyPinWheelCor passes a piece's entity
    // name to CreateItem as its kind.
    copy->SetName(item.objectToPool->Name());
    auto* tag = copy->GetComponent<PoolBehaviour>();
    // A template listed only in the settings may carry no tag, yet the search needs one on the
    // copy.
    if (!tag) tag = copy->AddComponent<PoolBehaviour>();
    tag->itemName = item.objectToPool->Name();
    tag->source = item.objectToPool;
    tag->piece = copy->GetComponent<Item>();
    // A path set on the tag wins over the group; if nothing is found there, the copy stays in its
    // group.
    if (!tag->parentPath.empty()) {
        if (engine::Entity* parent = runtime.Find(tag->parentPath)) {
            // The local scale is put back after the move, so the new parent cannot leave the copy
            // with another one.
            glm::vec3 scale = copy->LocalScale();
            copy->SetParent(parent);
            copy->SetLocalScale(scale);
        }
    }
    pooledObjects.push_back(tag);
    return tag;
}

// Finds the group by name or makes it on first use. An empty name means the root group, which is
// the only one not placed under the pool itself.
engine::Entity* ObjectPooler::GetParentPoolObject(const std::string& objectPoolName) {
    engine::Runtime& runtime = GetEntity().GetRuntime();
    std::string name = objectPoolName.empty() ? rootPoolName : objectPoolName;
    if (engine::Entity* found = runtime.Find(name)) return found;
    engine::Entity* group = runtime.CreateEntity(name);
    if (name != rootPoolName) group->SetParent(&GetEntity());
    return group;
}

engine::Entity* ObjectPooler::GetPooledObject(std::string_view name, engine::Entity*, bool active, bool canBeActive) {
    ClearNullElements();
    PoolBehaviour* found = nullptr;
    for (const auto& copy : pooledObjects) {
        PoolBehaviour* tag = copy.Get();
        if (!tag || tag->itemName != name || (tag->piece && !tag->piece->canBePooled)) continue;
        // With canBeActive the first match is returned even if it is in use, so two callers can
        // then hold the same copy.
        if (tag->GetEntity().ActiveSelf() && !canBeActive) continue;
        found = tag;
        break;
    }
    if (!found) {
        // Covers a request that arrives before OnEnable has loaded the list.
        if (!loaded_) LoadFromScriptable();
        for (const ObjectPoolItem& item : itemsToPool) {
            // The first entry of that name that may expand is used, so the settings come before
            // the tagged templates.
            if (item.objectToPool && item.objectToPool->Name() == name && item.shouldExpand) {
                found = CreatePooledObject(item);
                break;
            }
        }
    }
    if (!found) return nullptr;
    found->GetEntity().SetActive(active);
    return &found->GetEntity();
}

// Switching the object off is the whole return; it stays listed and keeps its parent.
void ObjectPooler::PutBack(engine::Entity* object) {
    if (object) object->SetActive(false);
}

// Searches the runtime and not pooledObjects, so it also reaches tagged copies this pool does not
// list.
void ObjectPooler::HideObjects(std::string_view tag) {
    for (PoolBehaviour* copy : GetEntity().GetRuntime().FindObjectsOfType<PoolBehaviour>(true)) {
        if (copy->itemName == tag) copy->GetEntity().SetActive(false);
    }
}

void ObjectPooler::DestroyObjects(std::string_view tag) {
    for (const auto& copy : pooledObjects) {
        if (copy && copy->itemName == tag) GetEntity().GetRuntime().DestroyImmediate(copy.Get());
    }
    // Dropped after the loop, since erasing inside it would break the iteration.
    ClearNullElements();
}

// An entity on its way out can still be reached through its reference, so it is dropped as well
// and cannot be handed out.
void ObjectPooler::ClearNullElements() {
    std::erase_if(pooledObjects,
                  [](const engine::Ref<PoolBehaviour>& copy) { return !copy || copy->GetEntity().IsDestroying(); });
}
