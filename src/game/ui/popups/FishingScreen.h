#pragma once
// The fishing event's screen over the lake. The fishing medallion opens it and calls Setup; the camera flies to the
// lake and the screen shows on arrival: the tickets, the dial with its swinging needle, the cast and the store. A
// cast spends a ticket, stops the needle and flies the camera to the water, where the caught crate is hauled out
// and the prize crate is set down on the jetty with its rewards, which are granted there and then; four seconds
// after the cast the camera moves on to the prize, the player opens and collects it, and the camera comes back to
// the lake, where the screen shows again and the needle swings on.
//
// The tickets live in the event's progress, entry 0: the tickets left and when the next free ticket is due (UTC).
// A first visit gives three; opening the event with none once the wait is over gives one; the ticket store sells
// five. The mediator and its view are made once and kept; the camera handlers are added once, with the view.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/FishingGame.h"
#include "game/economy/RewardTypes.h"
#include "game/economy/events/EventData.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <optional>
#include <vector>

namespace engine {
class CameraBrain;
class Entity;
class VirtualCamera;
}  // namespace engine

class FishingRodCast;
class RewardsProvider;

class FishingEventScreenView : public BaseView {
    TILVARO_TYPE(FishingEventScreenView, BaseView)

public:
    // The number of tickets to show.
    engine::Event<int> OnTicketCountChanged;
    engine::Event<> OnCast;
    engine::Event<> OnOpenStore;

    std::vector<Crate> rewards;
    // The prize zone of the last cast.
    std::optional<MetronomeUI::Prize> collectedPrize;

    void UpdateTickets(int amount);
    // The end of the opening animation: the world's interaction gate opens and the buttons take presses again.
    void OnUIShow();
    // The store button.
    void OpenStore();
    // The cast button.
    void TryCast();

    int CurrentTickets() const { return currentTickets; }
    MetronomeUI* Metronome() const { return metronomeUI.Get(); }
    FishingRodCast* Rod() const { return fishingRodCast.Get(); }
    engine::Entity* LootTransform() const { return lootTransform.Get(); }

    void Awake() override;

protected:
    void OnCloseClicked() override;

private:
    // A cast and the store act only while the camera rests at the lake.
    static bool AtTheLake();
    void SetButtonsInteractable(bool on);
    engine::Routine CastAnimation();

    engine::Ref<engine::Text> ticketCount;
    int currentTickets = 0;
    engine::Ref<engine::Entity> lootTransform;
    engine::Ref<MetronomeUI> metronomeUI;
    engine::Ref<FishingRodCast> fishingRodCast;
    engine::Ref<engine::Button> m_castButton;
    engine::Ref<engine::Button> m_storeButton;
};

class FishingScreenMediator : public UIMediatorBase<FishingEventScreenView> {
public:
    void Inject(Injection& in);

    // The tickets changed: the counter refreshes and a save is asked for.
    engine::Event<> OnUpdateProgress;

    void Setup(FishingEventData* data);
    // Shows the view, or first the free-ticket notice when one is due.
    void ShowUI();
    bool IsViewShowing() const;
    void OpenStore();
    void GiveTicketsFromPurchase();
    void UpdateTicketView();
    void SaveProgress();
    void PlayerCasted();
    void MoveCamToWater();
    void GenerateLoot();
    void ClaimRewards(RewardType type, int value);

    FishingEventData* EventData() const { return eventData; }
    EventProgressState* Progress() const { return eventProgress; }
    bool ShouldShowFreeTicket() const { return shouldShowFreeTicket; }

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::FishingEvent);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    // Showing the mediator does not show the view: the view shows when the camera has arrived at the lake.
    void ShowReady() override {}
    // A view that is not showing (the free-ticket notice came first) has nothing to close.
    void HideReady() override;
    void OnCloseClicked() override;

private:
    // Entry 0 of the event's progress; null before Setup.
    EventProgress* Tickets() const;
    void ShowFreeTicketNotice();
    // The lake is hidden once the camera is back at the lobby.
    void HideLake();

    // The world camera's blend controller and a virtual camera, found when the screen is first set up.
    void SetupCamera();

    RewardsProvider* rewardsProvider = nullptr;
    engine::Ref<engine::CameraBrain> rigBrain;
    engine::Ref<engine::VirtualCamera> rigVirtualCamera;
    FishingEventData* eventData = nullptr;
    EventProgressState* eventProgress = nullptr;
    engine::Ref<engine::Entity> lootWaterInstance;
    engine::Ref<engine::Entity> fishingScene;
    bool shouldShowFreeTicket = false;
};

void RegisterFishingScreenTypes();
