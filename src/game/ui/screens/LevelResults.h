#pragma once
// The three popups that close a level. The level-complete popup lists a won level's rewards and the player's
// purses, and its close ends the game. The out-of-moves popup sells extra moves for crystals or, once per level
// loaded, for a rewarded advertisement, or gives the level up. The quit popup follows a lost level and the in-level
// exit: replay, leave, or (from the exit) back to the level. Their mediators and views live for the run once made.
// Every press of theirs does nothing while its mediator cannot take presses (from the close until the closing
// animation has played), so no route runs twice.
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <string>
#include <utility>
#include <vector>

class AdsManager;
class GameScreenMediator;
class IFirebaseAnalyticsService;
class IInternetController;
class IUserNetHandler;
class IUserService;
class InternetController;
class UserData;

// How the quit popup was opened and how it is left: after a lost level (leave), from the in-level exit (closing
// goes back to the level), or to replay.
enum class PlayPressState { None = 0, Play = 1, Reload = 2 };

// The routes shared by the level's popups.
namespace LevelRoutes {
// Shows the world's fauna again (the puzzle camera hid it).
void ShowFauna();
// Shows the world's environment again (the level hid it).
void ShowEnvironment();
// Lives left, or infinite lives.
bool CanPlay(IUserService* users);
// After a level's window has gone: the lobby again when a life is left (or lives are infinite), else the more-lives
// popup.
void PlayAgain(IUIService* ui, IUserService* users);
// The level's number and moves made, read while its controller exists; none when it is gone.
struct LevelEnd {
    int level = 0;
    int moves = 0;
};
LevelEnd ReadLevel();
}  // namespace LevelRoutes

class LevelCompleteView : public BaseView {
    TILVARO_TYPE(LevelCompleteView, BaseView)

public:
    const std::vector<engine::Ref<LevelRewardItem>>& RewardList() const { return rewardList; }

    void Start() override;
    void OnDisable() override;
    void CreateRewards(const std::vector<std::pair<const engine::Template*, int>>& rewards);
    void DeleteRewards();
    void SetUserData(const UserData& record);

private:
    engine::Ref<CoinsContainerView> coinsContainerView;
    engine::Ref<CrystalsContainerView> crystalsContainerView;
    engine::Ref<engine::Entity> rewardContainer;
    std::vector<engine::Ref<LevelRewardItem>> rewardList;
};

class LevelCompleteMediator : public UIMediatorBase<LevelCompleteView> {
public:
    void Inject(Injection& in);

    void OnUpdateProfile();
    // The running level's rewards (positive counts, in the level's order) with the row template of each kind;
    // a kind without a template is left out.
    std::vector<std::pair<const engine::Template*, int>> PrepareRewards() const;

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::LevelComplete);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;

private:
    IUserService* userService = nullptr;
};

class OutOfMovesView : public BaseView {
    TILVARO_TYPE(OutOfMovesView, BaseView)

public:
    engine::Event<> PlayPayContinueClick;
    engine::Event<> ShowRewardClick;

    engine::Button* ShowRewardButton() const { return showReward.Get(); }
    engine::Entity* AdvertisingButtonObject() const { return advertisingButtonObject.Get(); }

    void Start() override;
    void OnDisable() override;
    void OnPlayPayContinueClick();
    void OnShowReward();
    // The ad button shows (and takes presses) only when offered.
    void OfferAd(bool offered);
    void SetAdInteractable(bool interactable);
    void SetCrystalsCost(int cost);
    void SetUserData(const UserData& record);

private:
    engine::Ref<engine::Button> close;
    engine::Ref<CoinsContainerView> coinsContainerView;
    engine::Ref<CrystalsContainerView> crystalsContainerView;
    engine::Ref<engine::Button> playPayContinue;
    engine::Ref<engine::Entity> advertisingButtonObject;
    engine::Ref<engine::Text> crystalPriceText;
    engine::Ref<engine::Button> showReward;
};

class OutOfMovesMediator : public UIMediatorBase<OutOfMovesView> {
public:
    void Inject(Injection& in);

    void OnPlayCrystalClick();
    void ShowRewardClick();
    // Gives the level up.
    void OnCloseClick();
    void OnChangeInternetStatus();
    void OnUpdateProfile();
    int Cost() const;

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::OutOfMoves);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;

private:
    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    AdsManager* adsManager = nullptr;
    IFirebaseAnalyticsService* analyticsService = nullptr;
    InternetController* internetController = nullptr;
};

class QuitMatch2View : public BaseView {
    TILVARO_TYPE(QuitMatch2View, BaseView)

public:
    engine::Event<> PlayButtonClick;
    engine::Event<> LeaveButtonClick;

    void Start() override;
    void OnPlayClick();
    void OnLeaveClick();
    void SetUserData(const UserData& record);
    // The ribbon tells a lost level from a running one the player is about to leave.
    void SetLost(bool lost);
    // The cracked heart and its warning show only when the level has taken a life (none before the first move, and
    // none with infinite lives); without the heart the mechanic stands in the middle.
    void SetLifeSpent(bool spent);

private:
    engine::Ref<engine::Button> close;
    engine::Ref<CoinsContainerView> coinsContainerView;
    engine::Ref<CrystalsContainerView> crystalsContainerView;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> leaveButton;
    engine::Ref<engine::Text> title;
    std::string lostTitle = "Level failed";
    std::string leaveTitle = "Leave the level?";
    engine::Ref<engine::Entity> heart;
    engine::Ref<engine::RectTransform> mechanic;
    float mechanicBesideHeartX = 0;  // its authored place beside the heart
    bool mechanicPlaced_ = false;
    engine::Ref<engine::Text> message;
    std::string lifeMessage;
    std::string freeMessage;
};

class QuitMatch2Mediator : public UIMediatorBase<QuitMatch2View> {
public:
    void Inject(Injection& in);

    PlayPressState State() const { return playPressState; }
    void OnCloseClick();
    void QuitTheGame();
    void OnPlayButtonClick();
    void OnLeaveButtonClick();
    void OnUpdateProfile();

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::QuitMatch2);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void HandleArgs(std::any args) override;
    void ShowReady() override;
    void CloseAnimationFinished() override;

private:
    // The level ends and the lobby comes back: the leave button, and the close after a lost level.
    void Leave();

    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    PlayPressState playPressState = PlayPressState::Play;
    int countPageOpen = 0;
};
