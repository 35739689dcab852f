#pragma once
// The season-pass popup: the time left in the running season, the level reached and the XP towards the next, and
// a sideways list of the season's levels, each with its paid row above its free row. The player claims the
// rewards of unlocked levels here and starts buying the pass (the purchase popup). The lobby's season medallion
// opens it, only while a season runs. Its own animator plays the opening (which maximises the info panels'
// container and, at its end, calls OnOpenAnimationFinished) and the closing (whose end calls
// OnCloseAnimationFinished, which takes the rows down and hides the view).
//
// A claim is marked in the progress at once, so that a second press claims nothing, and stored two frames later
// by a routine on the game manager's object, after the rewards are granted, so that it outlives the popup.
#include "engine/anim/Animator.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/EventReward.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform {
struct StoreProduct;
}

class IIAPService;
class IUserService;
class RewardSpritesDatabase;
class RewardsProvider;
class ScriptableVIPLevel;
class ScriptableVIPSeason;
class VIPLevel;
class VIPProgressData;

class VIPPopupView : public BaseView {
    TILVARO_TYPE(VIPPopupView, BaseView)

public:
    // How many times its template scale the opening leaves the info panels' container at.
    static constexpr float kMaximisedScale = 2.5f;

    static inline engine::Static<VIPPopupView*> instance;
    // The window the flying reward icons cross, above everything else of the popup.
    static engine::Entity* WindowBase();

    // The countdown's text for what is left of the season: "12d", "7h 30m", "5m 3s" (the magnitude once past).
    static std::string CountdownText(engine::TimeSpan left);

    engine::Event<bool, int, VIPLevel*> OnLevelClaimed;
    engine::Event<> OnInfoButtonPressed;
    engine::Event<> GetNewVIPSeason;
    engine::Event<> OnVIPStoreButtonPressed;

    void Initialise(const RewardSpritesDatabase* sprites);
    void Refresh();
    void DisablePurchaseButtons();
    void UpdateChainPosition(int highestLevelUnlocked);
    void RewardsFlyAway(const std::vector<EventReward>& rewards, VIPLevel* row);
    void AnimateProgressBar(float value);
    void AnimateScroll();
    void SetSeason(ScriptableVIPSeason* season, std::shared_ptr<VIPProgressData> progress);
    void UpdateCoins(int coins);
    void UpdateCrystals(int crystals);

    // The template's animation and button hooks.
    void OnOpenAnimationFinished();
    void DoorMoveSound();
    void DoorBumpSound();
    void DoorCloseSound();
    void EnableElements();
    void DisableElements();
    void MaximiseWindow();
    void OnVIPClicked();

    void OnCloseAnimationFinished() override;
    const std::vector<VIPLevel*>& FreeRows() const { return freeLevelInstances; }
    const std::vector<VIPLevel*>& PaidRows() const { return vipLevelInstances; }
    engine::Entity* ScrollView() const { return scrollView.Get(); }
    engine::Entity* Chain() const { return chainInstance.Get(); }
    float ScrollTarget() const;
    CrystalsContainerView* CrystalsCounter() const { return crystalsContainerView.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void OnCloseClicked() override;

private:
    engine::Routine AnimateBar(float target);
    engine::Routine AnimateScrollTo(float target);
    void InitialiseRow(VIPLevel* row, ScriptableVIPLevel* level, bool paidTrack);
    // Takes down the rows, the chain and the notes of the last showing.
    void ClearRows();
    void ShowBar();

    engine::Ref<engine::Animator> transitionAnimator;
    engine::Template* chainPrefab = nullptr;
    engine::Template* levelPrefab = nullptr;
    engine::Ref<engine::ScrollRect> levelScrollRect;
    engine::Ref<engine::Entity> scrollView;
    engine::Template* freePrefab = nullptr;
    engine::Template* vipPrefab = nullptr;
    engine::Ref<engine::Entity> container;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Text> levelNumber;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Slider> progressBar;
    std::vector<engine::Ref<engine::Button>> vipButtons;
    engine::Ref<engine::Entity> vipButtonVisual;
    // Shown in the offer's place while the pass is owned.
    engine::Ref<engine::Entity> passOwnedVisual;
    engine::Ref<engine::Entity> windowBase;
    const RewardSpritesDatabase* rewardSpritesDatabase = nullptr;
    std::vector<VIPLevel*> vipLevelInstances;
    std::vector<VIPLevel*> freeLevelInstances;
    engine::Ref<CrystalsContainerView> crystalsContainerView;
    engine::Ref<CoinsContainerView> coinsContainerView;
    ScriptableVIPSeason* season = nullptr;
    std::shared_ptr<VIPProgressData> progressData;
    engine::Ref<engine::Entity> chainInstance;
    engine::Ref<engine::Button> infoButton;

    glm::vec3 containerScale_{1};
    bool levelUpConnected_ = false;
    bool buyButtonsConnected_ = false;
    engine::RoutineHandle barRoutine_;
    engine::RoutineHandle scrollRoutine_;
};

class VIPPopupMediator : public UIMediatorBase<VIPPopupView> {
public:
    void Inject(Injection& in);

    std::shared_ptr<VIPProgressData> progressData() const;
    ScriptableVIPSeason* season() const;

    void DisablePurchaseButtonsAndRefresh(const platform::StoreProduct& product);
    void OpenShop();
    void VIPPressed();
    void InfoPressed() {}
    void ClosePressed();
    void ClaimPressed(bool vip, int level, VIPLevel* levelReference);
    // Without a running season the popup does not open: it closes again at once and the world takes presses.
    engine::Task<> Show(std::any args) override;

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override { return PopupRef(config, PopupType::VIP); }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;

private:
    static bool SeasonRunning();
    static engine::Routine ClaimRewardsAndSave(std::vector<EventReward> rewards, bool vip, int level,
                                               RewardsProvider* rewardsProvider, IUserService* userService);

    RewardsProvider* rewardsProvider = nullptr;
    IUserService* userService = nullptr;
    IIAPService* iapService = nullptr;
    bool connected_ = false;
};
