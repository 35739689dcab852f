/*
 * Answers questions about a van model's interior parts through its holder and applies a stored
 * save to them. Without a holder the queries give null, zero or an empty list. Saved entries are
 * matched to parts and variants by index alone, so reordering a model's parts changes what an
 * existing save means. The completion flag is separate from the purchases: it is set from outside
 * and not derived here from the bought variants.
 */
#include "game/vans/VanController.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/vans/VanEnums.h"
#include "game/vans/VanSaveState.h"

TILVARO_DEFINE_RECORD(VanSettings)
void VanSettings::Describe(engine::TypeBuilder<VanSettings>& t) {
    t.Field("maxShowedButtons", &VanSettings::maxShowedButtons);
}

TILVARO_DEFINE_TYPE(VanController)
void VanController::Describe(engine::TypeBuilder<VanController>& t) {
    t.Field("vanSettings", &VanController::vanSettings)
        .Field("interiorHolder", &VanController::interiorHolder)
        .Field("vanName", &VanController::vanName)
        .Field("wheelsAnimators", &VanController::wheelsAnimators);
    t.Operation("CallCameraUIBuild", &VanController::CallCameraUIBuild)
        .Operation("AnimateWheels", &VanController::AnimateWheels);
}

VanController::VanController() : driveAnimatorTrigger("Drive") {}

// Taken once from the list's size, so empty entries count too and parts added later do not.
void VanController::Awake() { interiorsCount = interiorHolder ? interiorHolder->GetPartsCount() : 0; }

void VanController::SetActive(bool value) { GetEntity().SetActive(value); }

InteriorPart* VanController::GetInteriorObjectsByType(VanPartType type) const {
    return interiorHolder ? interiorHolder->GetInteriorPartByType(type) : nullptr;
}

const std::vector<engine::Ref<InteriorPart>>& VanController::GetInteriors() const {
    // Static, so the returned reference stays valid after the call when there is no holder.
    static const std::vector<engine::Ref<InteriorPart>> kNone;
    return interiorHolder ? interiorHolder->GetInteriors() : kNone;
}

int VanController::CompletedInteriorsCount() const {
    int count = 0;
    for (const engine::Ref<InteriorPart>& part : GetInteriors()) {
        if (!part) continue;
        for (const engine::Ref<VanObject>& variant : part->VanObjects()) {
            // A part with two bought variants adds 2, so the total can exceed the number of parts.
            if (variant && variant->WasBought()) ++count;
        }
    }
    return count;
}

void VanController::CallCameraUIBuild() { vanUIBuild.Raise(); }

void VanController::AnimateWheels(float delay) { StartRoutine(DriveWheels(delay)); }

engine::Routine VanController::DriveWheels(float delay) {
    co_await engine::Seconds(delay);
    for (const engine::Ref<engine::Animator>& wheel : wheelsAnimators) {
        // Checked after the wait, since an animator may have gone during the delay.
        if (wheel) wheel->SetTrigger(driveAnimatorTrigger);
    }
}

void VanController::RestoreState(const VanSaveState& save) {
    // A run started again inside the tutorial replays its stage: the walls bought at stage 1 and the kitchen
    // bought at stage 3 come back unbought, so the player buys them again. Once the tutorial is complete the
    // stage no longer matters.
    int replayedStage = 0;
    // If the manager, its user service or the user is missing, the stage stays 0 and the save is
    // applied in full.
    GameManager* manager = GameManager::Instance;
    if (UserData* user = manager && manager->userService ? manager->userService->CurrentUser() : nullptr) {
        if (!user->TutorialComplete) replayedStage = user->TutorialStagesCompleted;
    }
    // Matches on a piece of the entity's name, so renaming those model objects changes what is
    // replayed. A name containing "Kitchen" is held back at stage 3 but restored at stage 1.
    const auto replayed = [replayedStage](const std::string& name) {
        return (replayedStage == 1 && name.find("WallsCeilCurt") != std::string::npos) ||
               (replayedStage == 3 && name.find("Kitchen") != std::string::npos);
    };
    const std::vector<engine::Ref<InteriorPart>>& parts = GetInteriors();
    // Stops at the shorter list: 6 parts against 4 saved entries restores indexes 0 to 3. An empty
    // slot is skipped but keeps its index, so later parts stay paired.
    for (size_t i = 0; i < parts.size() && i < save.InteriorsList.size(); ++i) {
        if (!parts[i]) continue;
        const std::vector<VanObjectState>& saved = save.InteriorsList[i].VanObjects;
        const std::vector<engine::Ref<VanObject>>& variants = parts[i]->VanObjects();
        for (size_t j = 0; j < variants.size() && j < saved.size(); ++j) {
            VanObject* variant = variants[j].Get();
            if (!variant) continue;
            // Restored for replayed variants too; only the purchase is held back.
            variant->SetWasRecustomized(saved[j].WasRecustomized);
            // An unbought entry writes nothing, so applying a save does not take back a purchase
            // already marked on the model.
            if (saved[j].WasBought && !replayed(variant->GetEntity().Name())) {
                variant->SetWasBought(true);
                variant->SetActive(true);
            }
        }
    }
}
