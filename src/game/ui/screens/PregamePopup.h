#pragma once
// The pregame popup: it stands between the lobby and a level. It names the level (or the stage past the last
// level), previews the level's goals, shows the crystals, offers the three pre-level boosters (colour bomb, dynamite,
// rocket) with their counts, and tells the time left of every running infinity booster: the pre-level ones on their
// buttons, the four in-level ones on labels of their own. Play spends the chosen boosters, queues them for the
// level and, once the popup has closed, opens the level window. The countdowns run only while the view is active.
// Its mediator and view live for the run once made.
#include "engine/core/DateTime.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/RewardTypes.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <string>
#include <vector>

class BoostButton;
class CrystalsContainerView;
class GameManager;
class IBoostersTimer;
class IFirestoreService;
class IInternetController;
class IUserService;
class TargetContainer;
class UserData;
namespace engine {
class Image;
struct Sprite;
}  // namespace engine

// How the popup was last left.
enum class PreGameState { Close = 0, Play = 1 };

// The time left of an infinity booster: "mm:ss" below an hour, else the whole minutes and "m" (90m). A time past
// its end reads 00:00.
std::string InfinityBoosterTimeText(float seconds);

class PregamePopupView : public BaseView {
    TILVARO_TYPE(PregamePopupView, BaseView)

public:
    engine::Event<> PlayClicked;
    engine::Event<> UpdateData;
    engine::Event<> CrystalClicked;

    BoostButton* colorBomb() const { return Button(0); }
    BoostButton* dynamite() const { return Button(1); }
    BoostButton* rocket() const { return Button(2); }
    engine::Text* infinityColorBombTimerText() const;
    engine::Text* infinityDynamiteTimerText() const;
    engine::Text* infinityRocketTimerText() const;
    engine::Text* colorBombCount() const;
    engine::Text* dynamiteCount() const;
    engine::Text* rocketCount() const;
    engine::Image* colorBombCountBG() const;
    engine::Image* dynamiteCountBG() const;
    engine::Image* rocketCountBG() const;
    engine::Text* LevelText() const { return levelText.Get(); }
    TargetContainer* Targets() const;
    engine::Button* PlayButton() const { return playButton.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnPlayClicked();
    virtual void OnCrystalClicked();

    void Initialise(IBoostersTimer* timer);
    void UpdateLevel(const std::string& text);
    // The goal preview from the record of the level about to be played.
    void UpdatePool();
    const std::vector<engine::Ref<BoostButton>>& GetAllBoosts() const { return boostButtons; }
    void SetCurrencyData(const UserData& record);
    void SetUserData(const UserData& record, engine::DateTime localTime) {}
    void OnPopupShown() {}

    void SetInfinityRocketTime(float seconds) { SetPreLevelTime(rocket(), seconds); }
    void SetInfinityDynamiteTime(float seconds) { SetPreLevelTime(dynamite(), seconds); }
    void SetInfinityColorBombTime(float seconds) { SetPreLevelTime(colorBomb(), seconds); }
    void InfinityRocketEnd(int count) { PreLevelEnd(rocket(), count); }
    void InfinityDynamiteEnd(int count) { PreLevelEnd(dynamite(), count); }
    void InfinityColorBombEnd(int count) { PreLevelEnd(colorBomb(), count); }
    void SetInfinityHammerTime(float seconds) { SetLabelTime(infinityHammerTimerText.Get(), seconds); }
    void SetInfinitySawTime(float seconds) { SetLabelTime(infinitySawTimerText.Get(), seconds); }
    void SetInfinityPaintRollerTime(float seconds) { SetLabelTime(infinityPaintRollerTimerText.Get(), seconds); }
    void SetInfinityWindmillTime(float seconds) { SetLabelTime(infinityWindmillTimerText.Get(), seconds); }
    void InfinityHammerEnd() { HideLabel(infinityHammerTimerText.Get()); }
    void InfinitySawEnd() { HideLabel(infinitySawTimerText.Get()); }
    void InfinityPaintRollerEnd() { HideLabel(infinityPaintRollerTimerText.Get()); }
    void InfinityWindmillEnd() { HideLabel(infinityWindmillTimerText.Get()); }

private:
    BoostButton* Button(size_t index) const;
    void SetPreLevelTime(BoostButton* button, float seconds);
    void PreLevelEnd(BoostButton* button, int count);
    static void SetLabelTime(engine::Text* label, float seconds);
    static void HideLabel(engine::Text* label);

    const engine::Sprite* infinitySprite = nullptr;
    const engine::Sprite* countBGSprite = nullptr;
    engine::Ref<engine::Button> playButton;
    std::vector<engine::Ref<BoostButton>> boostButtons;
    engine::Ref<CrystalsContainerView> crystalsContainerView;
    engine::Ref<engine::Text> levelText;
    engine::Ref<TargetContainer> targetContainer;
    engine::Ref<engine::Text> infinityHammerTimerText;
    engine::Ref<engine::Text> infinitySawTimerText;
    engine::Ref<engine::Text> infinityPaintRollerTimerText;
    engine::Ref<engine::Text> infinityWindmillTimerText;
    IBoostersTimer* boostersTimer = nullptr;
};

class PregamePopupMediator : public UIMediatorBase<PregamePopupView> {
public:
    void Inject(Injection& in);

    PreGameState State() const { return preGameState; }
    void OnCrystalClicked();
    void OnUpdateProfile(UserData* record);
    void UpdateData();
    void UpdateBoosts();
    void OnPlayClicked();

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::Pregame);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void CloseAnimationFinished() override;
    void OnCloseClicked() override;

private:
    // The record's count of a pre-level kind, shown when its infinity ends.
    int CountOf(InfinityBoosterType kind) const;

    IUserService* userService = nullptr;
    IFirestoreService* firestoreService = nullptr;
    IBoostersTimer* boostersTimer = nullptr;
    GameManager* gameManager = nullptr;
    IInternetController* internetController = nullptr;
    PreGameState preGameState = PreGameState::Close;
};
