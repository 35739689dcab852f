#pragma once
// The two small windows of the fishing screen. The ticket store sells a pack of tickets for crystals: it takes the
// crystals and raises OnPurchased, and the fishing screen adds the tickets and saves them; short of crystals it
// goes to the shop (or, offline, the lost-connection popup over it). The free-ticket notice tells the player that
// tickets wait at the lake; its collect button goes back to the fishing screen, which gave the ticket before it
// showed the notice. Only the fishing screen opens them; each is made on its first show and kept.
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

class CrystalsContainerView;
class IFirebaseAnalyticsService;
class IInternetController;
class IUserNetHandler;
class IUserService;
class UserData;

class FishingStorePopupWindow : public BaseView {
    TILVARO_TYPE(FishingStorePopupWindow, BaseView)

public:
    engine::Event<int> OnPurchasePressed;
    engine::Event<> OnClose;
    engine::Event<> OpenStore;

    void PurchaseButtonPressed();
    void OnOpenStorePressed();
    void Close();

    int TicketCost() const { return m_ticketCost; }
    CrystalsContainerView* Crystals() const { return CrystalContainer.Get(); }

    void Awake() override;

private:
    int m_ticketCost = 100;
    engine::Ref<engine::Text> m_ticketCostText;
    engine::Ref<CrystalsContainerView> CrystalContainer;
};

class FishingStorePopupWindowMediator : public UIMediatorBase<FishingStorePopupWindow> {
public:
    void Inject(Injection& in);

    // Crystals were taken for a pack; the fishing screen adds the tickets.
    engine::Event<> OnPurchased;
    // The store is left for the fishing screen.
    engine::Event<> OnClosed;

    void TryPurchaseTickets(int cost);
    // The shop for more crystals, or the lost-connection popup when offline.
    void OpenStore();
    void Close();
    void OnUpdateProfile(UserData* data);

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::FishingStore);
    }
    void HandleLoadedAsset(engine::Template* pref) override;

private:
    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    IFirebaseAnalyticsService* analyticsService = nullptr;
    IInternetController* internetController = nullptr;
};

class FishingFreeTicketPopopWindow : public BaseView {
    TILVARO_TYPE(FishingFreeTicketPopopWindow, BaseView)

public:
    engine::Event<> OnCollectPressed;

    void CollectPressed() { OnCollectPressed.Raise(); }
};

class FishingFreeTicketPopupWindowMediator : public UIMediatorBase<FishingFreeTicketPopopWindow> {
public:
    void Close();

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::FishingFreeTicket);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
};

void RegisterFishingStoreTypes();
