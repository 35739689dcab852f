#pragma once
// The piggy bank popup: the player's piggy level, the wins it still needs, its price in crystals and its rewards.
// Once it is full the player empties it for its price: the rewards are paid, their icons fly to the counters and
// the popup moves on to the next level, or closes itself after the last one. It opens from the lobby's piggy
// button and by itself when the lobby's medallion finds the piggy full; it shows and hides without animation.
//
// The payout is made whole in the frame of the purchase, together with the move to the next level, so that
// closing the popup or quitting the game while the icons fly cannot lose a reward already paid for; the emptying
// animation ("PiggyPopupFullToEmpty") and the flight only show it.
#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/EventReward.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class IInternetController;
class IUserNetHandler;
class IUserService;
class PiggyBankData;
class PiggyBankPopupView;
class RewardSpritesDatabase;
class RewardsProvider;

// Hands the emptying animation's events to the popup view, in the order the animation gives them.
class PiggyBankAnimationForwarder : public engine::Component {
    TILVARO_TYPE(PiggyBankAnimationForwarder, engine::Component)

public:
    void UpdateLevelText();
    void StartFlyingItems();
    void UpdatePiggyStateScreen();

private:
    engine::Ref<PiggyBankPopupView> m_PopupView;
};

class PiggyBankPopupView : public BaseView {
    TILVARO_TYPE(PiggyBankPopupView, BaseView)

public:
    static constexpr const char* kEmptyingState = "PiggyPopupFullToEmpty";
    // The least distance, in canvas units, a flying icon covers in a fixed step.
    static constexpr float kMinStep = 24;

    // One reward slot: its label and icon, the icon's place at set-up, and whether it is flying.
    struct RewardIconAndValues {
        TILVARO_RECORD(RewardIconAndValues)
    public:
        engine::Ref<engine::Text> Value;
        engine::Ref<engine::Image> Icon;
        engine::Ref<engine::Entity> RewardObject;
        glm::vec3 CachedPosition{0};
        bool IsFlying = false;
        RewardType GetRewardType = RewardType::Coins;
    };

    engine::Event<> OnClosePressed;
    engine::Event<> OnPiggyBought;
    engine::Event<> GetNewPiggyData;

    // A slot's label: whole minutes of infinite lives ("60m"), "x" and the count otherwise.
    static std::string RewardLabel(const EventReward& reward);
    void Setup(PiggyBankData* data, int currentPlayerProgress, const RewardSpritesDatabase* rewardSpritesDatabase);
    void CloseButtonPressed();
    void PurchaseButtonPressed();
    void OnInfoButtonPressed();
    void SetScreenLock(bool locked) { m_screenLock = locked; }
    void SetPiggyData(PiggyBankData* data) { piggyBankData = data; }
    // Pays the rewards, each settled against the price when it is crystals.
    void StartGivingRewards(const std::vector<EventReward>& rewards, IUserNetHandler* userNetHandler,
                            RewardsProvider* rewardsProvider, int costToComplete);
    void PurchasedPiggy();

    // The emptying animation's hooks.
    void UpdatePiggyLevelAnimation();
    void PlayFlyingAnimationForRewards();
    void UpdatePiggyStateScreen();

    bool ScreenLocked() const { return m_screenLock; }
    bool AnyFlying() const;
    void FixedUpdate() override;

private:
    enum class State { Progress, Full, Completed };
    void SetupRewardsForPiggy();
    void SetState(State state, int progress);
    glm::vec3 FlightTarget(RewardType type) const;
    void OnIconsArrived();

    PiggyBankData* piggyBankData = nullptr;
    bool m_screenLock = false;
    engine::Ref<engine::Text> m_piggyLevel;
    engine::Ref<engine::Text> m_piggyProgress;
    engine::Ref<engine::Button> m_purchaseButton;
    engine::Ref<engine::Entity> m_lockObject;
    engine::Ref<engine::Image> m_progressSlider;
    engine::Ref<engine::Entity> m_progressPiggy;
    engine::Ref<engine::Entity> m_fullPiggy;
    engine::Ref<engine::Text> m_gemsCost;
    engine::Ref<engine::Animator> m_popupAnimation;
    std::vector<RewardIconAndValues> m_RewardIcons;
    const RewardSpritesDatabase* m_rewardSpritesDatabase = nullptr;
    engine::Ref<engine::Entity> m_targetTransformForFlyingItems;
    int m_currentProgress = 0;
    bool m_purchasedThisTime = false;
    engine::Ref<engine::Entity> m_infoPopup;
    bool forceOpened = false;
};

class PiggyBankPopupMediator : public UIMediatorBase<PiggyBankPopupView> {
public:
    void Inject(Injection& in);

    PiggyBankData* Data() const { return data; }

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::PiggyBank);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;

private:
    void ClosePressed();
    void PurchasePressed();
    void SetNewPiggyData();

    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    RewardsProvider* rewardsProvider = nullptr;
    IInternetController* internetController = nullptr;
    PiggyBankData* data = nullptr;
};
