/*
 * Grants and lists the reward for a finished van, and grants it a second time for an advertisement
 * press. HandleArgs stores the reward table, ShowReady adds it to the player's account and has the
 * view build a row for each kind that has a template. Either way of closing first switches presses
 * off, and HideReady gives the lobby its controls back. The rows are destroyed when the view is
 * disabled, so a new showing starts with an empty list.
 */
#include "game/ui/screens/DesignComplete.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "game/framework/InternetController.h"
#include "game/player/AdsManager.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/tutorial/TutorialManager.h"
#include "game/ui/screens/GameScreen.h"
#include "game/vans/VansConfig.h"

TILVARO_DEFINE_TYPE(DesignCompleteView)
void DesignCompleteView::Describe(engine::TypeBuilder<DesignCompleteView>& t) {
    t.Field("adsRewardButton", &DesignCompleteView::adsRewardButton)
        .Field("rewardContainer", &DesignCompleteView::rewardContainer)
        .Field("pressGroup", &DesignCompleteView::pressGroup);
}

// Added here and removed in OnDisable as a pair; otherwise a view shown a second time would answer
// one press twice.
void DesignCompleteView::OnEnable() {
    if (adsRewardButton) adsRewardButton->onClick.Add(this, &DesignCompleteView::AdsRewardButtonClick);
}

void DesignCompleteView::OnDisable() {
    if (adsRewardButton) adsRewardButton->onClick.Remove(this, &DesignCompleteView::AdsRewardButtonClick);
    DeleteRewards();
}

void DesignCompleteView::AdsRewardButtonClick() {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("clickUI");
    AdsRewardButtonClicked.Raise();
}

void DesignCompleteView::CreateRewards(const std::vector<std::pair<const engine::Template*, int>>& rewards) {
    for (const auto& [row, count] : rewards) {
        if (count <= 0) return;
        engine::Entity* made = engine::Runtime::Current().Instantiate(*row, rewardContainer.Get());
        LevelRewardItem* item = made ? made->GetComponent<LevelRewardItem>() : nullptr;
        if (!item) continue;
        item->SetCount(count);
        rewardList.push_back(item);
    }
}

void DesignCompleteView::DeleteRewards() {
    for (const engine::Ref<LevelRewardItem>& row : rewardList) {
        if (!row) continue;
        // Hidden first, so that the row is out of sight whenever the destruction itself takes
        // effect.
        row->GetEntity().SetActive(false);
        engine::Runtime::Current().Destroy(&row->GetEntity());
    }
    rewardList.clear();
}

void DesignCompleteView::TurnOnOffAdsButton(bool on) {
    if (adsRewardButton) adsRewardButton->GetEntity().SetActive(on);
}

void DesignCompleteView::SetAdsButtonInteractable(bool interactable) {
    if (adsRewardButton) adsRewardButton->SetInteractable(interactable);
}

void DesignCompleteView::SetPressable(bool pressable) {
    if (pressGroup) pressGroup->interactable = pressable;
}

void DesignCompleteMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(adsManager);
    in(internetController);
}

// An argument of another type leaves the table as it was, which is empty before the first opening.
void DesignCompleteMediator::HandleArgs(std::any args) {
    if (auto* table = std::any_cast<Rewards>(&args)) rewards = *table;
}

void DesignCompleteMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });
    viewInstance->AdsRewardButtonClicked.Add(this, [this] { OnAdsRewardButtonClicked(); });
    if (internetController) internetController->ChangeStatus().Add(this, [this] { OnChangeInternetStatus(); });
    // Gives the button its first state without waiting for the connection to change.
    OnChangeInternetStatus();
}

GameScreenMediator* DesignCompleteMediator::Lobby() const {
    return uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr;
}

void DesignCompleteMediator::OnChangeInternetStatus() {
    // A missing controller counts as offline, which leaves the button greyed.
    if (viewInstance) viewInstance->SetAdsButtonInteractable(internetController && internetController->IsOnline());
}

// Pairs a count with the row template the game manager has for its kind: a table of 50 crystals
// becomes one row with the count 50. Without a game manager the list is empty.
std::vector<std::pair<const engine::Template*, int>> DesignCompleteMediator::PrepareRewards() const {
    std::vector<std::pair<const engine::Template*, int>> rows;
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return rows;
    for (const auto& [kind, count] : rewards) {
        if (const engine::Template* row = gm->GetRewardPrefab(kind)) rows.emplace_back(row, count);
    }
    return rows;
}

void DesignCompleteMediator::ShowReady() {
    UIMediatorBase::ShowReady();
    adRewardTaken = false;
    viewInstance->SetPressable(true);
    // This hides the lobby's controls and starts the main music, so it comes before the jingle at
    // the end.
    if (GameScreenMediator* lobby = Lobby()) lobby->OnViewShowed();
    GameManager* gm = GameManager::Instance.Get();
    // Granted on showing rather than on closing, so the player has the reward however the popup is
    // left.
    if (gm) gm->AddReward(rewards);
    // Two separate conditions: an available advertisement decides whether the button is there, the
    // connection decides whether it can be pressed.
    viewInstance->TurnOnOffAdsButton(adsManager && adsManager->CheckRewardedAd(GamePlaceAds::WinReward));
    OnChangeInternetStatus();
    viewInstance->CreateRewards(PrepareRewards());
    if (soundBase) soundBase->PlayOneShot("jingle_finish_van");
}

void DesignCompleteMediator::OnAdsRewardButtonClicked() {
    if (!CanPress() || adRewardTaken) return;
    // Set before the grant and the closing, so a second press cannot add the table again. With a
    // table of 50 crystals, showing gives 50 and this press 50 more, 100 in all.
    adRewardTaken = true;
    viewInstance->SetPressable(false);
    if (adsManager) adsManager->ShowRewardedAd(GamePlaceAds::WinReward);
    // The reward does not wait for the advertisement's outcome.
    if (GameManager* gm = GameManager::Instance.Get()) gm->AddReward(rewards);
    Hide({});
}

void DesignCompleteMediator::OnCloseClicked() {
    if (!CanPress()) return;
    viewInstance->SetPressable(false);
    UIMediatorBase::OnCloseClicked();
}

void DesignCompleteMediator::HideReady() {
    UIMediatorBase::HideReady();
    // The true also refreshes the van's icons, through ShowVanButtons.
    if (GameScreenMediator* lobby = Lobby()) lobby->OnShowUI(true);
    int complete = 0;
    if (dataService && dataService->StaticData() && dataService->StaticData()->VansConfig()) {
        for (const VanContainer& van : dataService->StaticData()->VansConfig()->VansContainers()) {
            complete += van.IsComplete() ? 1 : 0;
        }
    }
    // The van just finished is already in this count, so 1 means it was the first; from the second
    // van on the tutorial is not offered. A missing config leaves the count at 0, which passes as
    // well.
    if (complete <= 1) {
        if (TutorialManager* tutorial = TutorialManager::instance.Get()) tutorial->ShowRecustomizationLevelPopup();
    }
}
