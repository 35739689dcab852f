#pragma once
// The van service: a plain service, made by the boot context after the game manager, that owns the van shown in the
// world. It makes the van's model from "Van/" and the van's file path under the world's look target, reads the
// van's save from the player's van saves and applies it, writes the save after each purchase, and keeps every
// van of the van list marked complete or not from all saved vans, after sign-in and after each profile update.
//
// A save is written only over a save that was read: until the shown van's save has been read (found or missing),
// SaveJson writes nothing and VanSaveRead says no purchase may be made; a failed read is retried every few
// seconds for as long as that van is shown. A read that completes for a van no longer shown is dropped.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/framework/BaseService.h"
#include "game/vans/IVanService.h"
#include "game/vans/VanController.h"
#include "game/vans/VanSaveState.h"
#include "game/world/WorldControls.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class IApplicationService;
class IDataService;
class IFirestoreService;
class IUserService;

namespace engine {
class Entity;
}
namespace platform {
class DocumentSnapshot;
}

class VanService : public IVanService, public BaseService {
public:
    // Real seconds between a failed read and the next try.
    static constexpr double kRetrySeconds = 3;

    ~VanService() override;

    void Inject(Injection& in) {
        BaseService::Inject(in);
        in(applicationService);
        in(firestoreService);
        in(dataService);
        in(userService);
    }

    engine::Event<::VanController*>& VanChanged() override { return vanChanged; }
    engine::Event<>& ShowVanButtons() override { return showVanButtons; }
    ::VanController* VanController() const override { return vanController.Get(); }
    void OnShowVanButtons() override { showVanButtons.Raise(); }
    void SaveJson() override;
    void SetVan(VanContainer& container) override;
    void RestoreVanSave() override;
    void ResetVanSaveConfig() override;
    bool VanSaveRead() const override { return vanSaveRead; }
    bool SavesQueried() const override { return savesQueried; }

    // The shown van's save as it stands now, stamped with the local time.
    VanSaveState GetVanSave() const;
    // Reads the shown van's save and applies it; the van is shown and VanChanged raised when the read ends.
    void RestoreVanSaveJson();

protected:
    void Initialize() override;

private:
    using Snapshots = std::vector<platform::DocumentSnapshot>;
    std::vector<VanContainer>* Containers() const;
    engine::Task<> ReadSave(engine::Task<platform::DocumentSnapshot> read, int forGeneration,
                            std::shared_ptr<bool> alive);
    void OnSaveRead(const platform::DocumentSnapshot* snapshot, const std::string& error);
    void ApplySave(const platform::DocumentSnapshot& snapshot);
    engine::Task<> QuerySaves(engine::Task<Snapshots> query, std::shared_ptr<bool> alive);
    void ApplySaves(const Snapshots& documents);
    engine::Routine RetryRead(int forGeneration, std::shared_ptr<bool> alive);
    engine::Routine RetryQuery(std::shared_ptr<bool> alive);
    void ScheduleRetry(engine::Routine routine);

    IApplicationService* applicationService = nullptr;
    IFirestoreService* firestoreService = nullptr;
    IDataService* dataService = nullptr;
    IUserService* userService = nullptr;
    // The parent of the van models and the owner of their entrance, found in the world on the first SetVan.
    engine::Ref<LookTargetController> lookTargetController;
    engine::Ref<::VanController> vanController;
    engine::Event<::VanController*> vanChanged;
    engine::Event<> showVanButtons;
    // Counts the vans shown: a read made for an earlier one is dropped.
    int generation = 0;
    bool vanSaveRead = false;
    // VanChanged has been raised for the van shown.
    bool vanAnnounced = false;
    // The shown van's stored save text when it could not be understood: the next save keeps it beside itself.
    std::optional<std::string> damagedSave;
    bool savesQueried = false;
    bool queryRetryPending = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
