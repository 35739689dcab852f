#pragma once
// The daily bonus popup: the seven days of the calendar as a row of day panels, the claim of the day that is due,
// and then the claimed reward on a page of its own with a jingle. The lobby opens it when a reward is due and from
// its daily button. Unlike the other popups of the meta game its view lives under the popups parent. The claim
// grants only while a reward is due, so a second press (or a press reaching the view some other way) grants
// nothing more.
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/RewardTypes.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <string>
#include <vector>

namespace engine {
struct Sprite;
}

class IDailyBonusService;
class IFirebaseAnalyticsService;
class IUserNetHandler;
class IUserService;
class RewardSpritesDatabase;
class RewardsProvider;
class UserData;

// One day of the calendar: its reward's picture and label, and the taken mark of a day already claimed.
class DailyBonusPanel : public engine::Component {
    TILVARO_TYPE(DailyBonusPanel, engine::Component)

public:
    void Initialize(const engine::Sprite* sprite, int count);
    void Initialize(const engine::Sprite* sprite, const std::string& underText);
    // The day due shows its label on the taken background; a day already claimed shows the taken mark.
    void SetAvailable(bool state);
    // An empty day.
    void ResetState();
    void Awake() override;

private:
    engine::Ref<engine::Image> mainImage;
    engine::Ref<engine::Text> underTmp;
    engine::Ref<engine::Image> takenBackground;
    engine::Ref<engine::Image> takenImage;
    const engine::Sprite* defaultMainSprite = nullptr;
};

class DailyBonusPopupView : public BaseView {
    TILVARO_TYPE(DailyBonusPopupView, BaseView)

public:
    static constexpr const char* receiveRewardTrigger = "ReceiveReward";

    engine::Event<> ClaimClicked;

    // A day's label: minutes and seconds of infinite lives ("90:30"), "x" and the count otherwise.
    static std::string RewardLabel(const RewardContainer& reward);
    void ProceedRewards(const RewardSpritesDatabase* sprites, const std::vector<RewardContainer>& rewards,
                        bool isRewardAvailable);
    // The "ReceiveReward" animation's event: the claimed reward's page, with the jingle.
    void HandleRewardClaimedAnim();
    void SetUserData(const UserData& record);
    const RewardContainer& LastReward() const { return lastReward; }

    void Start() override;
    void OnCloseAnimationFinished() override;
    virtual void OnClaimClicked();

private:
    engine::Ref<engine::Entity> dailyBonusPanel;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> claimButton;
    std::vector<engine::Ref<engine::Button>> closeButtons;
    std::vector<engine::Ref<DailyBonusPanel>> dailyBonusPanels;
    engine::Ref<engine::Entity> rewardPanel;
    engine::Ref<CoinsContainerView> coinsContainerView;
    engine::Ref<CrystalsContainerView> crystalsContainerView;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardTmp;
    RewardContainer lastReward;
    const RewardSpritesDatabase* spritesDatabase = nullptr;
};

class DailyBonusPopupMediator : public UIMediatorBase<DailyBonusPopupView> {
public:
    void Inject(Injection& in);

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::DailyBonus);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;

private:
    void OnUpdateProfile(UserData* record);
    void OnClaimClicked();

    RewardsProvider* rewardsProvider = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    IDailyBonusService* dailyBonusService = nullptr;
    IUserService* userService = nullptr;
    IFirebaseAnalyticsService* analyticsService = nullptr;
};
