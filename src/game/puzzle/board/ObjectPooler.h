#pragma once
// The puzzle's named object pool: it makes inactive copies of templates before play and hands them out by template
// name, so that pieces, overlays and effects are never made during play. Lives in the puzzle object, created and
// destroyed with it; the most recently enabled pool is Instance. Copies are never destroyed by the pool: a copy is in
// use while active and free while inactive, and whoever takes one resets its own state.
#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Template;
}
class Item;

// One entry of what to pre-create.
struct ObjectPoolItem {
    TILVARO_RECORD(ObjectPoolItem)
public:
    const engine::Template* objectToPool = nullptr;
    std::string poolName;  // the grouping object the copies are placed under
    int amountToPool = 0;
    bool shouldExpand = true;  // more copies may be made on demand
    bool inEditor = true;
};

// The record "Settings/PoolSettings".
class PoolerScriptable : public engine::Asset {
    TILVARO_TYPE(PoolerScriptable, engine::Asset)

public:
    std::vector<ObjectPoolItem> itemsToPool;
};

// The pool tag: on a template it asks the pool for copies; on a copy it names the template it was made from.
class PoolBehaviour : public engine::Component {
    TILVARO_TYPE(PoolBehaviour, engine::Component)

public:
    std::string poolName;
    int amountToPool = 0;
    bool shouldExpand = true;
    std::string parentPath;  // when set, the scene path of the object copies are placed under
    std::string itemName;    // on a copy: its template's name
    const engine::Template* source = nullptr;
    // On a copy: its piece, if it is one. A piece whose canBePooled is cleared is never handed out again.
    Item* piece = nullptr;

    ObjectPoolItem ConvertToObjectPoolItem() const;
};

class ObjectPooler : public engine::Component {
    TILVARO_TYPE(ObjectPooler, engine::Component)

public:
    static constexpr const char* DefaultRootObjectPoolName = "Pooled Objects";
    static inline engine::Static<ObjectPooler*> Instance;

    std::string rootPoolName = DefaultRootObjectPoolName;
    std::vector<engine::Ref<PoolBehaviour>> pooledObjects;
    std::vector<ObjectPoolItem> itemsToPool;
    PoolerScriptable* PoolSettings = nullptr;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // A free copy of the template so named (active or not as asked), made on demand when the entry may expand;
    // null for an unknown name or when every copy of a fixed entry is in use. activatedBy is not used.
    engine::Entity* GetPooledObject(std::string_view name, engine::Entity* activatedBy = nullptr, bool active = true,
                                    bool canBeActive = false);
    void PutBack(engine::Entity* object);
    void HideObjects(std::string_view tag);
    void DestroyObjects(std::string_view tag);

    // The list: the settings' entries, then every pool-tagged template under Blocks/ and Prefabs/.
    void LoadFromScriptable();
    // Tops an entry's copies up to its amount (entries named twice give the larger amount, not the sum).
    void CreateObject(const ObjectPoolItem& item);
    PoolBehaviour* CreatePooledObject(const ObjectPoolItem& item);
    engine::Entity* GetParentPoolObject(const std::string& objectPoolName);
    void ClearNullElements();

private:
    bool loaded_ = false;
};
