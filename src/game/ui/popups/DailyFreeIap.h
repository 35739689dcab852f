#pragma once
// The daily free item: once a UTC day the shop offers one item of the daily free store list for nothing. Its tile
// (`DailyFreeIAP`, set up by the shop each time the shop shows) shows the item whenever it is available; a press
// opens the popup, where the player claims the item or watches an advertisement for twice the amount. The item is
// chosen once per player, by an index the record keeps with the time of the last claim; the first and the last
// entries of the list are never chosen, and a stored index that is not a chosen one (0, or outside the list after
// the list changed) is chosen again. The popup shows and hides without animation.
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/RewardTypes.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <string>
#include <vector>

namespace platform {
class SocialClient;
}

class AdsManager;
class IFirestoreService;
class IUIService;
class IUserNetHandler;
class IUserService;
class RewardSpritesDatabase;
class RewardsProvider;
class UserData;

// The count under an item: whole minutes of infinite lives ("60m"), the count alone otherwise.
std::string FreeItemCountText(const RewardContainer& item);
// The record's item index when it names a chosen item of a list of `count` entries, else 0.
int ChosenFreeItemIndex(const UserData& record, int count);

class DailyFreeIAP : public engine::Component {
    TILVARO_TYPE(DailyFreeIAP, engine::Component)

public:
    void Setup(IUserService* users, RewardsProvider* rewards, const RewardSpritesDatabase* sprites,
               IUserNetHandler* writer, IUIService* ui);
    // Shows the chosen item on the tile.
    void Setup();
    void HandleBuy();
    const RewardContainer& Item() const { return rewardContainer; }

private:
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Image> mainRewardImage;
    engine::Ref<engine::Text> mainRewardCountTmp;
    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    IUIService* uiService = nullptr;
    RewardsProvider* rewardsProvider = nullptr;
    const RewardSpritesDatabase* rewardSpritesDatabase = nullptr;
    RewardContainer rewardContainer;
    bool wired_ = false;
};

class DailyFreeIAPView : public BaseView {
    TILVARO_TYPE(DailyFreeIAPView, BaseView)

public:
    engine::Event<> OnClaim;
    engine::Event<> OnClaimBonus;

    void Setup(const RewardContainer& item, const RewardSpritesDatabase* sprites, bool offerAd,
               platform::SocialClient* social);
    void ClaimReward();
    void ClaimBonusReward();
    const RewardContainer& Item() const { return rewardContainer; }

private:
    RewardContainer rewardContainer;
    engine::Ref<engine::Text> valueText;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Button> doubleRewardButton;
    platform::SocialClient* social = nullptr;
};

class DailyFreeIapMediator : public UIMediatorBase<DailyFreeIAPView> {
public:
    void Inject(Injection& in);

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::DailyFreeIap);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;

private:
    void OnCloseClick() { Hide({}); }
    void HandleClaim();
    void OnAdsRewardButtonClicked();
    void ReceiveBonus();
    void Grant(int count);

    IUserNetHandler* userNetHandler = nullptr;
    IUserService* userService = nullptr;
    RewardsProvider* rewardsProvider = nullptr;
    IFirestoreService* firestoreService = nullptr;
    AdsManager* adsManager = nullptr;
    platform::SocialClient* social = nullptr;
    RewardContainer rewardContainer;
};
