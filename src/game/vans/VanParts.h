#pragma once
// The parts of a van model. A part (an interior part: floor, walls, kitchen...) offers a few variants; the player
// buys one. A variant (VanObject) is the model object of one look of the part; while it is hidden, its placeholder
// objects (the part's bare or old look) stand in its place. The holders list a model's parts in the model's order,
// which is the order of the save and of the lobby's task icons. All are components of a van model's instance and
// live and die with it.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/vans/VanTypes.h"
#include "game/world/CameraPoints.h"

#include <string>
#include <vector>

namespace engine {
class Entity;
struct Sprite;
}  // namespace engine

class VanObject : public engine::Component {
    TILVARO_TYPE(VanObject, engine::Component)

public:
    const engine::Sprite* VanObjectSprite() const { return vanObjectSprite; }
    bool WasBought() const { return wasBought; }
    void SetWasBought(bool value) { wasBought = value; }
    bool WasRecustomized() const { return wasRecustomized; }
    void SetWasRecustomized(bool value) { wasRecustomized = value; }
    const std::vector<engine::Ref<engine::Entity>>& DisableObjects() const { return disableObjects; }

    // Replaces the placeholder objects.
    void Init(std::vector<engine::Ref<engine::Entity>> objects);
    // Shows or hides the variant. Showing hides its placeholders; hiding brings them back unless the variant was
    // bought, in which case they stay hidden too (another variant of the part is about to show).
    void SetActive(bool state);
    void BuyVanObject();
    // A restyle of a complete van: bought and recustomized, and shown; the placeholders are left as they are.
    void BuyVanObjectCompleteVan();
    // While a complete van is restyled: shown when `state`, or when `activateBoughtObject` and it was bought.
    void SetActiveCompleteVan(bool state, bool activateBoughtObject);

    const engine::Sprite* vanObjectSprite = nullptr;
    std::vector<engine::Ref<engine::Entity>> disableObjects;
    bool wasBought = false;
    bool wasRecustomized = false;
};

class BasePart : public engine::Component {
    TILVARO_TYPE(BasePart, engine::Component)

public:
    // The part's kind (Type() is the component's described type).
    VanPartType PartType() const { return type; }
    const std::string& CutsceneKey() const { return cutsceneKey; }
    const std::vector<engine::Ref<VanObject>>& VanObjects() const { return vanObjects; }
    CameraPoints* CameraPoint() const { return cameraPoint.Get(); }
    int Price() const { return price; }
    const engine::Sprite* GroupIcon() const { return groupIcon; }
    int SequenceNumber() const { return sequenceNumber; }

    VanPartType type = VanPartType::Floor;
    // The cutscene played after the part is bought.
    std::string cutsceneKey;
    std::vector<engine::Ref<VanObject>> vanObjects;
    // Authored beside the variants; nothing reads them.
    std::vector<engine::Ref<engine::Entity>> ignoredObjects;
    int sequenceNumber = 1;
    // Where the world camera goes to show this part.
    engine::Ref<CameraPoints> cameraPoint;
    // Coins for a variant while the van is not complete.
    int price = 0;
    // The picture on the part's task icon in the lobby.
    const engine::Sprite* groupIcon = nullptr;
};

class InteriorPart : public BasePart {
    TILVARO_TYPE(InteriorPart, BasePart)

public:
    engine::Entity* UIButtonSpawnPoint() const { return uiButtonSpawnPoint.Get(); }

    // The point of the model where the lobby places the part's task icon.
    engine::Ref<engine::Entity> uiButtonSpawnPoint;
};

// An outside part; no flow of the game creates, reads or saves one.
class ExteriorPart : public BasePart {
    TILVARO_TYPE(ExteriorPart, BasePart)

public:
    bool WasBought = false;
};

// A model's parts of one class, in the model's order.
template <typename T>
class BaseHolder : public engine::Component {
public:
    // The first part of that kind, or null.
    virtual T* GetInteriorPartByType(VanPartType type) const {
        for (const engine::Ref<T>& part : vanParts) {
            if (part && part->PartType() == type) return part.Get();
        }
        return nullptr;
    }
    virtual const std::vector<engine::Ref<T>>& GetInteriors() const { return vanParts; }
    int GetPartsCount() const { return static_cast<int>(vanParts.size()); }

    std::vector<engine::Ref<T>> vanParts;
};

class InteriorHolder : public BaseHolder<InteriorPart> {
    TILVARO_TYPE(InteriorHolder, engine::Component)
};

class ExteriorHolder : public BaseHolder<ExteriorPart> {
    TILVARO_TYPE(ExteriorHolder, engine::Component)

public:
    engine::Ref<engine::Entity> uiButtonSpawnPoint;
    int sequenceNumber = 8;
};
