#pragma once
// The design-complete popup: the lobby opens it when the last part of a van has been bought. Showing it grants the
// reward table it was given and lists it; a rewarded advertisement, when one can be shown, grants the table once
// more; closing it brings the lobby back and, after the first finished van, the restyling tutorial. Its mediator
// and view live for the run once made; the reward rows live only while the view shows.
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/puzzle/level/Level.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <map>
#include <utility>
#include <vector>

class GameScreenMediator;
class AdsManager;
class InternetController;

class DesignCompleteView : public BaseView {
    TILVARO_TYPE(DesignCompleteView, BaseView)

public:
    engine::Button* AdsRewardButton() const { return adsRewardButton.Get(); }
    const std::vector<engine::Ref<LevelRewardItem>>& RewardList() const { return rewardList; }
    engine::Event<> AdsRewardButtonClicked;

    void OnEnable() override;
    void OnDisable() override;
    void AdsRewardButtonClick();
    // One row per entry, in order, until an entry with a count of 0 or less.
    void CreateRewards(const std::vector<std::pair<const engine::Template*, int>>& rewards);
    void DeleteRewards();
    void TurnOnOffAdsButton(bool on);
    void SetAdsButtonInteractable(bool interactable);
    // Switched off from the first press until the next showing.
    void SetPressable(bool pressable);

private:
    engine::Ref<engine::Button> adsRewardButton;
    engine::Ref<engine::Entity> rewardContainer;
    engine::Ref<engine::CanvasGroup> pressGroup;
    std::vector<engine::Ref<LevelRewardItem>> rewardList;
};

class DesignCompleteMediator : public UIMediatorBase<DesignCompleteView> {
public:
    using Rewards = std::map<LevelHandle::RewardType, int>;

    void Inject(Injection& in);

    void OnAdsRewardButtonClicked();
    void OnChangeInternetStatus();
    // The row template of each reward kind, in the table's order; kinds without a template are left out.
    std::vector<std::pair<const engine::Template*, int>> PrepareRewards() const;

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::DesignComplete);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void HandleArgs(std::any args) override;
    void ShowReady() override;
    void HideReady() override;
    void OnCloseClicked() override;

private:
    // The lobby this popup opens over.
    GameScreenMediator* Lobby() const;

    AdsManager* adsManager = nullptr;
    InternetController* internetController = nullptr;
    Rewards rewards;
    // The advertisement's second grant is taken once a showing.
    bool adRewardTaken = false;
};
