#pragma once
// The first-time-purchase offer: a sequence of discounted packs sold one at a time, the pack on show chosen by how
// many of them the player has bought. The lobby opens it by itself from a level on and from its medallion; buying
// or closing moves that level on, so the offer comes back some levels later. Shown and hidden without animation.
//
// Only the pack on show is ever bought, and the content is built again whenever the pack to show is another one; with
// no pack left to offer the popup does not stay. A completion counts for this popup only when it is the product its
// buy press asked for, and once.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/Purchases.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <optional>
#include <vector>

namespace platform {
class SocialClient;
struct StoreProduct;
}  // namespace platform

class IIAPService;
class IUserNetHandler;
class IUserService;
class RewardSpritesDatabase;
class ShopProductsConfig;

// An empty marker of the lobby's first-time-purchase button.
class FirstTimePurchaseButton : public engine::Component {
    TILVARO_TYPE(FirstTimePurchaseButton, engine::Component)
};

class FirstTimePurchasePopupView : public BaseView {
    TILVARO_TYPE(FirstTimePurchasePopupView, BaseView)

public:
    engine::Event<Purchases> OnBuyPressed;
    engine::Event<> OnClosePressed;
    // The packs in the order they are offered.
    std::vector<Purchases> iaps;

    void InitView(platform::SocialClient* socialClient) { social = socialClient; }
    // Builds the content for the pack at `userIapIndex`, once the store knows it; nothing when it is built already.
    void InitProduct(IIAPService* iapService, int userIapIndex, const ShopProductsConfig* config,
                     const RewardSpritesDatabase* sprites);
    void BuyButtonPressed();
    void CloseButtonPressed();
    void DestroyChildren();
    void DestroyUIElements();
    // The pack whose content shows; none before the store has told its price.
    std::optional<Purchases> Shown() const { return cachedStoreIap; }
    // The pack offered at that many packs bought; none past the list.
    std::optional<Purchases> PackAt(int index) const;

private:
    engine::Routine BuildWhenKnown(IIAPService* iapService, Purchases pack, const ShopProductsConfig* config,
                                   const RewardSpritesDatabase* sprites);
    void Build(IIAPService* iapService, Purchases pack, const ShopProductsConfig* config,
               const RewardSpritesDatabase* sprites);

    engine::Ref<engine::Text> priceTmp;
    engine::Ref<engine::Image> mainImage;
    engine::Ref<engine::RectTransform> mainItemTransform;
    engine::Template* packRewardPrefab = nullptr;
    engine::Ref<engine::RectTransform> itemsTransform;
    engine::Ref<engine::RectTransform> itemsTransformLower;
    engine::Ref<engine::Entity> FTPButton;
    bool alreadySetup = false;
    std::optional<Purchases> cachedStoreIap;
    platform::SocialClient* social = nullptr;
    engine::RoutineHandle building_;
};

class FirstTimePurchasePopupMediator : public UIMediatorBase<FirstTimePurchasePopupView> {
public:
    void Inject(Injection& in);

    // With no pack left to offer, nothing shows (and a showing popup closes); the world's gate opens.
    engine::Task<> Show(std::any args) override;
    void BuyPressed(Purchases iap);
    void HandleBuyClick(Purchases iap);
    void ClosePressed();
    void PurchaseComplete(const platform::StoreProduct& product);
    void DisableFirstTimePurchase(const platform::StoreProduct& product);
    void Dispose();
    // The offer's next level: at least `LastMatch2Level` + 10, never below 15, never lower than it was.
    static int PostponedLevel(int current, int lastLevel);

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::FirstTimePurchase);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;

private:
    void Postpone();
    std::optional<Purchases> PackOnOffer() const;

    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    IIAPService* iapService = nullptr;
    platform::SocialClient* social = nullptr;
    const platform::StoreProduct* FTP_Product = nullptr;
    std::optional<Purchases> purchase;
};
