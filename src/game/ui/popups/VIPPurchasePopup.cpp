/*
 * Sells the season pass and records its receipt once the store reports the purchase complete. The
 * view turns its button presses into events and fills in the price; the mediator listens to those
 * events, hides the popup and talks to the store. A buy press notes the wanted pass in purchase,
 * subscribes to the store's completion event and hides the popup without waiting, so the
 * completion can arrive when the popup is long hidden.
 */
#include "game/ui/popups/VIPPurchasePopup.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/player/IIAPService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/PurchasesEnum.h"
#include "game/world/CameraFocus.h"
#include "platform/social/Social.h"
#include "platform/store/Purchasing.h"

TILVARO_DEFINE_TYPE(VIPPurchasePopupView)
void VIPPurchasePopupView::Describe(engine::TypeBuilder<VIPPurchasePopupView>& t) {
    t.Field("priceTmp", &VIPPurchasePopupView::priceTmp)
        .Field("mainImage", &VIPPurchasePopupView::mainImage)
        .Field("mainItemTransform", &VIPPurchasePopupView::mainItemTransform)
        .Field("buyButton", &VIPPurchasePopupView::buyButton)
        .Field("iap", &VIPPurchasePopupView::iap);
}

void VIPPurchasePopupView::Awake() {
    if (buyButton) buyButton->onClick.Add(this, [this] { BuyButtonPressed(); });
    if (closeButton) closeButton->onClick.Add(this, [this] { CloseButtonPressed(); });
}

engine::Routine VIPPurchasePopupView::InitProduct(IIAPService* iapService) {
    if (!iapService) co_return;
    engine::Ref<VIPPurchasePopupView> self(this);
    while (!iapService->IsInitialized()) {
        co_await engine::NextFrame();
        // The view can be destroyed during the wait, so self is tested after each frame, before
        // iap or priceTmp is touched.
        if (!self) co_return;
    }
    if (const platform::StoreProduct* product = iapService->TryGetProduct(iap); product && priceTmp)
        priceTmp->SetText(product->localizedPriceString);
}

void VIPPurchasePopupView::BuyButtonPressed() {
    if (social) social->LogAppEvent("Purchase_Season_Pass_Pressed", 1);
    OnBuyPressed.Raise(iap);
}

void VIPPurchasePopupView::CloseButtonPressed() {
    if (social) social->LogAppEvent("Purchase_Season_Pass_Closed", 0);
    OnClosePressed.Raise();
}

void VIPPurchasePopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(userNetHandler);
    in(iapService);
    in(social);
}

void VIPPurchasePopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->InitView(social);
    viewInstance->OnBuyPressed.Add(this, [this](Purchases iap) { BuyPressed(iap); });
    viewInstance->OnClosePressed.Add(this, [this] { ClosePressed(); });
    viewInstance->SetActive(false);
    if (applicationService) applicationService->StartSimpleCoroutine(viewInstance->InitProduct(iapService));
}

void VIPPurchasePopupMediator::ShowReady() { viewInstance->SetActive(true); }

void VIPPurchasePopupMediator::HideReady() { viewInstance->SetActive(false); }

void VIPPurchasePopupMediator::BuyPressed(Purchases iap) {
    SeasonPass_Product = iapService ? iapService->TryGetProduct(iap) : nullptr;
    // Must be set before HandleBuyClick: PurchaseComplete ignores completions while purchase is
    // empty, so one raised from within BuyProduct would otherwise be lost.
    purchase = iap;
    HandleBuyClick(iap);
    Hide({});
    CameraFocus::CanInteract = true;
}

void VIPPurchasePopupMediator::HandleBuyClick(Purchases iap) {
    if (soundBase) soundBase->PlayOneShot("clickUI");
    if (iapService) {
        // Removing first keeps a single subscription however often buy is pressed, as an earlier
        // purchase that never completed leaves its handler behind.
        iapService->OnPurchaseComplete().Remove(this);
        iapService->OnPurchaseComplete().Add(
            this, [this](const platform::StoreProduct& product) { PurchaseComplete(product); });
        iapService->BuyProduct(iap);
    }
}

void VIPPurchasePopupMediator::ClosePressed() {
    // Closing gives the world its presses back just as buying does; a way out that skipped this
    // would leave CanInteract as it was.
    CameraFocus::CanInteract = true;
    Hide({});
}

void VIPPurchasePopupMediator::PurchaseComplete(const platform::StoreProduct& product) {
    // Only the completion of the pass this popup asked for, and only once: other products bought later in the run
    // leave the receipts alone.
    if (!purchase || product.id != PurchasesNamesExtension::GetId(*purchase)) return;
    // Emptied before the receipt is stored, so a repeated completion of the same product fails the
    // test above. The next buy press fills it and subscribes again.
    purchase.reset();
    if (iapService) iapService->OnPurchaseComplete().Remove(this);
    if (!userNetHandler) return;
    userNetHandler->SetReceipts(product.id);
    userNetHandler->SetIsUserSpender(true);
}
