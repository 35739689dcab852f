#pragma once
// The level window: the full-screen window that hosts one puzzle level. It does not play the level: showing it asks
// the game manager to create the puzzle and hiding it to destroy it. In between it turns the level's outcomes into
// the progress of a finished level and the next screen. Its mediator is created on the first show and kept for the
// run; the view is made once and reused.
#include "game/puzzle/level/Level.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <map>
#include <vector>

class AdsManager;
class GameManager;
class IFirebaseAnalyticsService;
class IUserNetHandler;
class IUserService;
class TutorialManager;
class UserData;

class Match2GamePopupView : public BaseView {
    TILVARO_TYPE(Match2GamePopupView, BaseView)

public:
    engine::Event<> Hide;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void HidePopup();
};

class Match2GamePopupMediator : public UIMediatorBase<Match2GamePopupView> {
public:
    void Inject(Injection& in);

    void OnGameReward(const std::map<LevelHandle::RewardType, int>& rewards);
    void OnPrefailed();
    void OnFailed();
    void OnUpdateProfile(UserData* user);
    void HidePopup();

    // The levels a win past the last level may pick next, in the folder's order: none of the tutorial levels and
    // not the current one. With no such level the current one is allowed again, and failing that a tutorial level.
    static std::vector<int> EndOfContentCandidates(const std::vector<int>& levels, const std::vector<int>& tutorials,
                                                   int current);

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return WindowRef(config, WindowType::GameField);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;
    void HandleArgsOnHide(std::any args) override;

private:
    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    GameManager* gameManager = nullptr;
    AdsManager* adsManager = nullptr;
    IFirebaseAnalyticsService* analyticsService = nullptr;
    TutorialManager* tutorialManager = nullptr;
    bool isNeedToViewHided = true;
};
