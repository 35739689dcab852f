#pragma once
// Two small popups that sell for crystals. The more-lives popup shows the lives, the time to the next one (or what
// is left of infinite lives) and refills the lives to the player's cap; the refill is offered only below the cap and
// without infinite lives. The buy-boosters popup sells one booster's pack when a booster button without stock is
// pressed. Their mediators and views live for the run once made; a press does nothing while its popup closes.
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/puzzle/boosters/BoostButton.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <string>

class IFirebaseAnalyticsService;
class ILivesTimer;
class IUserNetHandler;
class IUserService;
class LifeTimer;
class UserData;

class MoreLivesPopupView : public BaseView {
    TILVARO_TYPE(MoreLivesPopupView, BaseView)

public:
    std::string fullLivesText = "You have a full set of lives!";
    std::string replenishLivesText = "Replenish your lives to continue playing";
    engine::Event<> ReplenishClicked;

    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void OnReplenishClicked();
    void InitView(IUserService* users) { userService = users; }
    void SetUserData(const UserData& record);
    void SetLivesTime(const std::string& text);
    void SetInfinityLivesTime(float seconds);
    void SetLivesCount(int count);
    // The refill's price on its button.
    void SetRefillCost(int cost);
    engine::Button* ReplenishButton() const { return replenishButton.Get(); }

private:
    bool Infinite() const;

    engine::Ref<CrystalsContainerView> crystalsContainerView;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> heartsText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> outOfLivesText;
    engine::Ref<engine::Button> replenishButton;
    engine::Ref<engine::Text> refillPriceText;
    engine::Ref<engine::Entity> infinityLivesImage;
    engine::Ref<engine::Entity> girlObject;
    engine::Ref<LifeTimer> lifeTimer;
    IUserService* userService = nullptr;
};

class MoreLivesPopupMediator : public UIMediatorBase<MoreLivesPopupView> {
public:
    void Inject(Injection& in);

    void OnReplenishClicked();
    void OnInfinityLivesRemain(float seconds);
    void ShowLastLivesTime();
    void OnProfileUpdated();
    // Below the cap and without infinite lives: only then is a refill sold.
    bool CanRefill() const;
    int Cost() const;

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::MoreLives);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;

private:
    IUserService* userService = nullptr;
    ILivesTimer* livesTimer = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    IFirebaseAnalyticsService* analyticsService = nullptr;
};

class BuyBoostersView : public BaseView {
    TILVARO_TYPE(BuyBoostersView, BaseView)

public:
    engine::Event<const BoostParameters*> OnBuyClicked;

    void Awake() override;
    virtual void BuyClicked();
    void SetBoost(const BoostParameters* shown, const engine::Sprite* icon);
    // The crystals shown.
    void SetCurrencyData(const UserData& record);
    const BoostParameters* Parameters() const { return parameters; }

private:
    engine::Ref<CrystalsContainerView> crystalsContainerView;
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::Text> boostDescription;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> amount;
    const BoostParameters* parameters = nullptr;
};

class BuyBoostersMediator : public UIMediatorBase<BuyBoostersView> {
public:
    // The pressed button is held weakly: a level that ends meanwhile takes it along.
    struct Request {
        const BoostParameters* parameters = nullptr;
        const engine::Sprite* icon = nullptr;
        engine::Ref<BoostButton> boostButton;
    };

    void Inject(Injection& in);

    void BuyClicked(const BoostParameters* shown);
    void OnUpdateProfile();

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::BuyBoosterts);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    // Takes a BoosterParameter (or a pointer to one); anything else keeps the last request.
    void HandleArgs(std::any args) override;
    void ShowReady() override;
    void HideReady() override;

private:
    IUserService* userService = nullptr;
    Request boosterParameter;
};
