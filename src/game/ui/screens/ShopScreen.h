#pragma once
// The shop: the full-screen window where crystals and packs are bought with real money. It shows the lives, coins
// and crystals, a short row of product tiles with the full list behind "show more", and returns, when it closes,
// to where it was opened from (its argument, a ShopOpenFrom). Each tile is bound to one store product: its title,
// main reward, further rewards (on a large tile), price, and the buy press. The first-time-purchase packs show
// one at a time, following how many of them the player has bought.
//
// The UI service keeps the mediator for the run; the tiles are components of the view and stay with it.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyConfigs.h"
#include "game/player/Purchases.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {
class Preferences;
struct StoreProduct;
}  // namespace platform

class DailyFreeIAP;
class IIAPService;
class IInternetController;
class ILivesTimer;
class IUserNetHandler;
class IUserService;
class InAppPurchaseService;
class LifeTimer;
class RewardsProvider;
class UserData;

enum class ShopOpenFrom {
    Lobby = 0,
    Prelevel = 1,
    BuyBooster = 2,
    Settings = 3,
    FishingStore = 4,
    None = 5,
    Delivery = 6,
    PiggyBank = 7,
    VIP = 8
};

// One further reward of a pack: its picture and its count.
class PackReward : public engine::Component {
    TILVARO_TYPE(PackReward, engine::Component)

public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> tmp;

    void Initialize(const engine::Sprite* sprite, const std::string& text);
};

// "x{count}", or whole minutes for infinite lives ("{minutes}m"), as packs label their further rewards.
std::string PackRewardText(RewardType rewardType, int count);

// One product tile.
class IAPComponent : public engine::Component {
    TILVARO_TYPE(IAPComponent, engine::Component)

public:
    engine::Ref<engine::Text> title;
    Purchases iap = Purchases::CrystalLow;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Text> priceTmp;
    engine::Ref<engine::Image> mainRewardImage;
    engine::Ref<engine::Text> mainRewardCountTmp;
    engine::Ref<engine::Image> packIcon;
    // The player has removed the advertisements: the no-ads tile shows its price but takes no press.
    bool adsRemoved = false;
    // Where the tile's completed purchase is recorded.
    IUserNetHandler* userNetHandler = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Gates a first-time-purchase tile by the record's count, then fills the tile and, once the store is ready,
    // its price. Returns at once; the price follows on a later frame.
    void InitProduct(IIAPService* iapService, const RewardSpritesDatabase* sprites, const ShopProductsConfig* config,
                     const engine::Template* packReward, IUserService* userService);
    virtual void InitRewards(const ShopProductsConfig::Product& product, const RewardSpritesDatabase* sprites,
                             const engine::Template* packReward);
    void HandleBuyClick();
    // On the completion of this tile's own product: the purchase goes into the stored receipts and marks the player a
    // spender, once.
    void PurchaseComplete(const platform::StoreProduct& product);

    // The first-time-purchase pack shown at each count of packs bought; None past the last.
    static Purchases FirstTimePackAt(int count);
    static bool IsFirstTimePack(Purchases purchase);

protected:
    IIAPService* iapService = nullptr;
    IUserService* userService = nullptr;

private:
    void StartPrice();
    engine::Routine ShowPrice();
    engine::RoutineHandle priceRoutine_;
    bool awaitingCompletion_ = false;
};

// A tile with rows of further rewards, two to a row.
class IAPComponentLarge : public IAPComponent {
    TILVARO_TYPE(IAPComponentLarge, IAPComponent)

public:
    static constexpr int MAX_ROW_COUNT = 2;
    std::vector<engine::Ref<engine::RectTransform>> additionalRewardsContentRows;

    void InitRewards(const ShopProductsConfig::Product& product, const RewardSpritesDatabase* sprites,
                     const engine::Template* packReward) override;

private:
    int nextRowIndex = 0;
};

class ShopScreenView : public BaseView {
    TILVARO_TYPE(ShopScreenView, BaseView)

public:
    void Awake() override;
    void Update() override;

    virtual void OnShowMoreClicked();
    void InitShop();
    void MoreShopItems(bool value);
    void SetUserData(const UserData& record);
    void SetInfinityLivesTime(float seconds);
    void InitIAPComponents(IIAPService* iapService, const RewardSpritesDatabase* sprites,
                           const ShopProductsConfig* config, bool adsRemoved, IUserNetHandler* writer);
    void InitView(IUserService* users) { userService = users; }
    // The daily free item's tile, set up at every show: it shows while today's item is there to claim.
    void SetupDailyFreeIAP(IUserService* users, RewardsProvider* rewards, const RewardSpritesDatabase* sprites,
                           IUserNetHandler* writer, IUIService* ui);
    bool ShowsFullList() const;
    const std::vector<engine::Ref<IAPComponent>>& Tiles() const { return iapComponents; }

private:
    engine::Ref<engine::Entity> previewShopContainer;
    engine::Ref<engine::Entity> fullShopContainer;
    engine::Ref<engine::Button> showMoreButton;
    engine::Ref<HeartContainerView> heartContainerView;
    engine::Ref<CoinsContainerView> coinsContainerView;
    engine::Ref<CrystalsContainerView> crystalsContainerView;
    std::vector<engine::Ref<IAPComponent>> iapComponents;
    engine::Template* packReward = nullptr;
    IUserService* userService = nullptr;
    engine::Ref<LifeTimer> lifeTimer;
    engine::Ref<DailyFreeIAP> dailyFreeIAP;
};

class ShopScreenMediator : public UIMediatorBase<ShopScreenView> {
public:
    void Inject(Injection& in);

    // Screens that the shop returns to and that it cannot name itself (the event screens, the piggy bank) tell it
    // how to bring them back.
    static void SetReturn(ShopOpenFrom from, std::function<void()> back);

    void InitIaps();
    void ShowLastLivesTime();
    void OnProfileUpdated(UserData* record);
    void OnInfinityLivesRemain(float seconds);
    ShopOpenFrom OpenFrom() const { return openFrom; }

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return WindowRef(config, WindowType::Shop);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void HandleArgs(std::any args) override;
    void ShowReady() override;
    void HideReady() override;
    void CloseAnimationFinished() override { ++countPageOpen; }

private:
    IUserService* userService = nullptr;
    ILivesTimer* livesTimer = nullptr;
    IIAPService* iapService = nullptr;
    InAppPurchaseService* inAppPurchaseService = nullptr;
    IInternetController* internetController = nullptr;
    RewardsProvider* rewardsProvider = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    platform::Preferences* preferences = nullptr;
    ShopOpenFrom openFrom = ShopOpenFrom::Prelevel;
    int countPageOpen = 0;
    static inline engine::Static<std::map<ShopOpenFrom, std::function<void()>>> returns_;
};
