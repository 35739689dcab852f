/*
 * Connects the buttons of the ticket store and the free-ticket notice to the player's crystals and
 * back to the fishing screen. A press travels from the view through its event to the mediator,
 * which checks the balance, takes the price and reports the sale through OnPurchased. Tickets are
 * not added here: the sale depends on a listener to that event.
 */
#include "game/ui/popups/FishingStore.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/framework/IInternetController.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/popups/FishingScreen.h"
#include "game/ui/screens/LostConnectionMediator.h"
#include "game/ui/screens/ShopScreen.h"

TILVARO_DEFINE_TYPE(FishingStorePopupWindow)
void FishingStorePopupWindow::Describe(engine::TypeBuilder<FishingStorePopupWindow>& t) {
    t.Field("m_ticketCost", &FishingStorePopupWindow::m_ticketCost)
        .Field("m_ticketCostText", &FishingStorePopupWindow::m_ticketCostText)
        .Field("CrystalContainer", &FishingStorePopupWindow::CrystalContainer)
        .Operation("PurchaseButtonPressed", &FishingStorePopupWindow::PurchaseButtonPressed)
        .Operation("OnOpenStorePressed", &FishingStorePopupWindow::OnOpenStorePressed)
        .Operation("Close", &FishingStorePopupWindow::Close);
}

void FishingStorePopupWindow::Awake() {
    // Shows the same m_ticketCost that PurchaseButtonPressed raises, so the price on the label and
    // the price charged come from one field.
    if (m_ticketCostText) m_ticketCostText->SetText(std::to_string(m_ticketCost));
}

void FishingStorePopupWindow::PurchaseButtonPressed() { OnPurchasePressed.Raise(m_ticketCost); }
void FishingStorePopupWindow::OnOpenStorePressed() { OpenStore.Raise(); }
void FishingStorePopupWindow::Close() { OnClose.Raise(); }

void FishingStorePopupWindowMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(userNetHandler);
    in(analyticsService);
    in(internetController);
}

void FishingStorePopupWindowMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->OnPurchasePressed.Add(this, &FishingStorePopupWindowMediator::TryPurchaseTickets);
    viewInstance->OnClose.Add(this, &FishingStorePopupWindowMediator::Close);
    viewInstance->OpenStore.Add(this, &FishingStorePopupWindowMediator::OpenStore);
    viewInstance->SetActive(false);
    // ProfileUpdated covers later changes only, so the counter is also filled once by hand from
    // the current user.
    if (userService) {
        userService->ProfileUpdated().Add(this, &FishingStorePopupWindowMediator::OnUpdateProfile);
        OnUpdateProfile(userService->CurrentUser());
    }
}

void FishingStorePopupWindowMediator::OnUpdateProfile(UserData* data) {
    // Either side may be missing: a view without a crystal counter, or no user yet, leaves the
    // counter as it was.
    CrystalsContainerView* crystals = viewInstance ? viewInstance->Crystals() : nullptr;
    if (crystals && data) crystals->SetCrystalsData(data->Crystals);
}

void FishingStorePopupWindowMediator::TryPurchaseTickets(int cost) {
    auto* fishing = uiService ? uiService->TryToGetWindow<FishingScreenMediator>() : nullptr;
    // A purchase counts only while the fishing view is hidden behind the store; once that view
    // shows again, a late press is dropped before any crystals are taken.
    if (fishing && fishing->IsViewShowing()) return;
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    // Exactly the price is enough: at a cost of 100, a balance of 100 buys and 99 leads to the
    // shop. No user record is treated like a short balance.
    if (!record || record->Crystals < cost) {
        OpenStore();
        return;
    }
    if (userNetHandler) userNetHandler->RemoveCrystals(cost);
    if (analyticsService) analyticsService->HandlePurchaseWithGems("fishingtickets");
    // The sale is reported before the store is left, so listeners to OnClosed already find the
    // purchase handled.
    OnPurchased.Raise();
    OnClosed.Raise();
    Hide({});
}

void FishingStorePopupWindowMediator::OpenStore() {
    if (!uiService) return;
    // Offline, the store window stays open under the lost-connection popup, since this path
    // returns before Hide.
    if (internetController && !internetController->IsOnline()) {
        uiService->ShowPopup<LostConnectionMediator>();
        return;
    }
    uiService->ShowPopup<ShopScreenMediator>(ShopOpenFrom::FishingStore);
    // OnClosed is not raised here, because the player goes to the shop and not back to the fishing
    // screen.
    Hide({});
}

void FishingStorePopupWindowMediator::Close() {
    OnClosed.Raise();
    Hide({});
}

void FishingFreeTicketPopupWindowMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->OnCollectPressed.Add(this, &FishingFreeTicketPopupWindowMediator::Close);
    viewInstance->SetActive(false);
}

void FishingFreeTicketPopupWindowMediator::Close() {
    // The fishing mediator is looked up, not created; without one the notice merely hides.
    if (auto* fishing = uiService ? uiService->TryToGetWindow<FishingScreenMediator>() : nullptr) fishing->ShowUI();
    Hide({});
}

TILVARO_DEFINE_TYPE(FishingFreeTicketPopopWindow)
void FishingFreeTicketPopopWindow::Describe(engine::TypeBuilder<FishingFreeTicketPopopWindow>& t) {
    t.Operation("CollectPressed", &FishingFreeTicketPopopWindow::CollectPressed);
}

void RegisterFishingStoreTypes() {
    engine::TypeRegistry::Add(FishingStorePopupWindow::StaticType());
    engine::TypeRegistry::Add(FishingFreeTicketPopopWindow::StaticType());
}
