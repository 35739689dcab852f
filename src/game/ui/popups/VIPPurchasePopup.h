#pragma once
// The season pass's purchase popup: the pass's picture, what it brings and its price from the store, with buy and
// close. The season-pass popup opens it while the pass is not owned; it shows and hides without animation and
// closes as soon as the purchase is asked for. The pass itself is unlocked by the purchase's grant; this popup
// records the receipt of the pass it asked for when that purchase completes, once.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/Purchases.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <optional>

namespace platform {
class SocialClient;
struct StoreProduct;
}  // namespace platform

class IIAPService;
class IUserNetHandler;
class IUserService;

class VIPPurchasePopupView : public BaseView {
    TILVARO_TYPE(VIPPurchasePopupView, BaseView)

public:
    engine::Event<Purchases> OnBuyPressed;
    engine::Event<> OnClosePressed;

    void InitView(platform::SocialClient* socialClient) { social = socialClient; }
    // Shows the store's price once the store is ready; until then the template's text stays. It waits on the
    // application service's runner, as the view is hidden meanwhile.
    engine::Routine InitProduct(IIAPService* iapService);
    void BuyButtonPressed();
    void CloseButtonPressed();
    Purchases Product() const { return iap; }

    void Awake() override;

private:
    engine::Ref<engine::Text> priceTmp;
    engine::Ref<engine::Image> mainImage;
    engine::Ref<engine::Entity> mainItemTransform;
    engine::Ref<engine::Button> buyButton;
    Purchases iap = Purchases::VIPSeasonPass;
    platform::SocialClient* social = nullptr;
};

class VIPPurchasePopupMediator : public UIMediatorBase<VIPPurchasePopupView> {
public:
    void Inject(Injection& in);

    void BuyPressed(Purchases iap);
    void HandleBuyClick(Purchases iap);
    void ClosePressed();
    void PurchaseComplete(const platform::StoreProduct& product);
    void Dispose() {}

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::VIPPurchase);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;

private:
    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    IIAPService* iapService = nullptr;
    platform::SocialClient* social = nullptr;
    const platform::StoreProduct* SeasonPass_Product = nullptr;
    // The pass asked for by the last buy press, until its completion is recorded.
    std::optional<Purchases> purchase;
};
