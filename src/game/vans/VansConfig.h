#pragma once
// The van list: one container per van, in unlock order (the first van is always open; each next one opens when the
// one before it is complete). Authored as content and held by the static data for the whole run; the van service
// keeps each container's run-time fields (its shown model, its completion and its last read save) current.
#include "engine/assets/Asset.h"
#include "engine/core/Handle.h"
#include "game/vans/VanSaveState.h"
#include "game/vans/VanTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
}

class VanController;

struct VanContainer {
    TILVARO_RECORD(VanContainer)
public:
    VanType Type() const { return type; }
    bool IsComplete() const { return isComplete; }
    void SetIsComplete(bool value) { isComplete = value; }
    const std::optional<VanSaveState>& VanSave() const { return vanSave; }
    void SetVanSave(std::optional<VanSaveState> save) { vanSave = std::move(save); }
    const engine::Sprite* VanSprite() const { return vanSprite; }
    const std::string& VanFilePath() const { return vanFilePath; }
    int VanInteriorCount() const { return vanInteriorCount; }

    // The model instance while this van is shown.
    engine::Ref<::VanController> VanController;
    VanType type = VanType::RetroVan;
    // The van's picture in the van list.
    const engine::Sprite* vanSprite = nullptr;
    // Every part of the van's save is bought; false until the saves are first read.
    bool isComplete = false;
    // The model template's path below "Van/".
    std::string vanFilePath;
    // The number of parts the van list's counter shows.
    int vanInteriorCount = 0;

private:
    std::optional<VanSaveState> vanSave;
};

class VansConfig : public engine::Asset {
    TILVARO_TYPE(VansConfig, engine::Asset)

public:
    std::vector<VanContainer>& VansContainers() { return vansContainers; }

    std::vector<VanContainer> vansContainers;
};
