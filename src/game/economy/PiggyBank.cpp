/*
 * Loads the piggy bank levels, finds the one a player is on, and switches the lobby medallion
 * between its two pictures. The medallion passes the record's level number to the controller
 * through its static instance, compares the wins with that level's target and keeps the outcome in
 * isFull. CheckForcedOpening later reads that flag, together with a static one on GameScreenView,
 * to decide whether the popup opens.
 */
#include "game/economy/PiggyBank.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/economy/EconomyEnums.h"
#include "game/ui/screens/GameScreen.h"

#include <stdexcept>
#include <string>

TILVARO_DEFINE_RECORD(EventReward)
void EventReward::Describe(engine::TypeBuilder<EventReward>& t) {
    t.Field("rewardType", &EventReward::rewardType).Field("rewardCount", &EventReward::rewardCount);
}

TILVARO_DEFINE_TYPE(PiggyBankData)
void PiggyBankData::Describe(engine::TypeBuilder<PiggyBankData>& t) {
    t.Field("PiggyLevel", &PiggyBankData::PiggyLevel)
        .Field("LevelsNeededToComplete", &PiggyBankData::LevelsNeededToComplete)
        .Field("GemCostToComplete", &PiggyBankData::GemCostToComplete)
        .Field("Rewards", &PiggyBankData::Rewards);
}

// The controller.

TILVARO_DEFINE_TYPE(PiggyBankController)
void PiggyBankController::Describe(engine::TypeBuilder<PiggyBankController>&) {}

void PiggyBankController::Start() {
    instance = this;
    Load();
    BaseMonoService::Start();
}

void PiggyBankController::OnDestroy() {
    // A newer controller may already have taken the slot, so only the current holder clears it.
    if (instance.Get() == this) instance = nullptr;
}

void PiggyBankController::Load() {
    // An early lookup can make this run before Start runs it again. Assigning replaces the list;
    // appending would double each level and trip the duplicate check in GetPiggyDataForLevel.
    piggys = engine::Resources::LoadAll<PiggyBankData>(PiggyBankData::kFolder);
    loaded_ = true;
}

PiggyBankData* PiggyBankController::GetPiggyDataForLevel(int level) const {
    // The lobby asks before the scene's start has reached this controller.
    if (!loaded_) const_cast<PiggyBankController*>(this)->Load();
    PiggyBankData* found = nullptr;
    for (PiggyBankData* data : piggys) {
        if (!data || data->PiggyLevel != level) continue;
        // The loop goes on after a match so that a second level with the same number is noticed.
        if (found) throw std::logic_error("two piggy bank levels " + std::to_string(level));
        found = data;
    }
    return found;
}

// The lobby's medallion.

TILVARO_DEFINE_TYPE(PiggyBankMedallion)
void PiggyBankMedallion::Describe(engine::TypeBuilder<PiggyBankMedallion>& t) {
    t.Field("gameScreenView", &PiggyBankMedallion::gameScreenView)
        .Field("m_piggyImage", &PiggyBankMedallion::m_piggyImage)
        .Field("m_progressPiggy", &PiggyBankMedallion::m_progressPiggy)
        .Field("m_fullPiggy", &PiggyBankMedallion::m_fullPiggy)
        .Field("medallion", &PiggyBankMedallion::medallion);
}

void PiggyBankMedallion::Start() { Instance = this; }

void PiggyBankMedallion::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void PiggyBankMedallion::OnEnable() { CheckForcedOpening(); }

void PiggyBankMedallion::UpdatePiggyBankMedallionImage(int completed, int level) {
    PiggyBankController* controller = PiggyBankController::instance.Get();
    PiggyBankData* data = controller ? controller->GetPiggyDataForLevel(level) : nullptr;
    if (!data) {
        isFull = false;
        GetEntity().SetActive(false);
        return;
    }
    GetEntity().SetActive(true);
    // Reaching the target counts as full: with 5 levels needed, 4 wins show the progress picture
    // and 5 or more the full one.
    if (completed >= data->LevelsNeededToComplete) {
        // The full picture is set only on the change to full, while the progress picture is set on
        // every call.
        if (!isFull && m_piggyImage) m_piggyImage->SetSprite(m_fullPiggy);
        isFull = true;
    } else {
        if (m_piggyImage) m_piggyImage->SetSprite(m_progressPiggy);
        isFull = false;
    }
}

void PiggyBankMedallion::CheckForcedOpening() {
    if (!isFull) {
        // Forgetting the dismissal here lets the next full piggy open the popup again.
        GameScreenView::piggyDismissedFromPopup = false;
        return;
    }
    if (!GameScreenView::piggyDismissedFromPopup) GameScreenView::ForceOpenPiggyBank();
}
