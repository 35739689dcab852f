/*
 * Runs the fishing event as a chain of camera states, where arriving at one state starts the next
 * step. Setup settles the tickets and flies to the lake, and arrival there shows the screen and
 * frees the needle. A cast stops the needle on a prize, hides the screen, takes a ticket and flies
 * to the loot view, where arrival creates the crates; a timer then moves on to the claim view.
 * Claiming the prize frees the rod for the next cast. Tickets live in the first entry of the
 * event's progress, and OnUpdateProgress carries changes to the view and to the save.
 */
#include "game/ui/popups/FishingScreen.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/FishingCrate.h"
#include "game/economy/RewardsProvider.h"
#include "game/economy/events/EventController.h"
#include "game/framework/IDataService.h"
#include "game/framework/IInternetController.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/ui/popups/FishingStore.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/ShopScreen.h"
#include "game/world/CameraFocus.h"
#include "platform/preferences/Preferences.h"

namespace {

using State = CameraViewState::State;

constexpr int kFirstVisitTickets = 3;
constexpr int kTicketsPerPurchase = 5;
// The time from the press to the move to the claim view. The crates are made on arrival at the
// loot view, so a shorter time leaves less room for that flight.
constexpr double kCastSeconds = 4;

// Counted from now, not from the previous due time: with a cooldown of 8 hours, a call at 10:00
// UTC gives 18:00 UTC.
engine::DateTime NextFreeTicket(const FishingEventData& data) {
    return engine::DateTime::UtcNow() + engine::TimeSpan::FromHours(data.CooldownInHoursPerFreeTicket);
}

// A point of the lake for the path camera to look at on a flight; the lake may still be hidden.
engine::Entity* LakePoint(const char* name) {
    engine::Entity* world = engine::Runtime::Current().Find("Environment WIP");
    return world ? world->Find(std::string("Fishing Scene/") + name) : nullptr;
}

// The view state must exist when this is called; if it does not, the handler is dropped without a
// message.
void OnArrival(State state, void* owner, std::function<void()> handler) {
    if (CameraViewState* view = CameraViewState::Find(state)) view->OnReachedViewTarget.Add(owner, std::move(handler));
}

}  // namespace

TILVARO_DEFINE_TYPE(FishingEventScreenView)
void FishingEventScreenView::Describe(engine::TypeBuilder<FishingEventScreenView>& t) {
    t.Field("ticketCount", &FishingEventScreenView::ticketCount)
        .Field("lootTransform", &FishingEventScreenView::lootTransform)
        .Field("metronomeUI", &FishingEventScreenView::metronomeUI)
        .Field("fishingRodCast", &FishingEventScreenView::fishingRodCast)
        .Field("m_castButton", &FishingEventScreenView::m_castButton)
        .Field("m_storeButton", &FishingEventScreenView::m_storeButton)
        .Operation("OnUIShow", &FishingEventScreenView::OnUIShow)
        .Operation("OpenStore", &FishingEventScreenView::OpenStore)
        .Operation("TryCast", &FishingEventScreenView::TryCast);
}

// The view listens to its own ticket event, so the mediator raises the count and need not know the
// label. A reference the template left empty is looked up in the scene.
void FishingEventScreenView::Awake() {
    OnTicketCountChanged.Add(this, [this](int amount) { UpdateTickets(amount); });
    engine::Runtime& runtime = engine::Runtime::Current();
    if (!lootTransform) lootTransform = runtime.Find("FishingPrizeLocation");
    // The rod is the lake's; the view cannot name it in its template.
    if (!fishingRodCast) fishingRodCast = runtime.FindObjectOfType<FishingRodCast>(true);
}

void FishingEventScreenView::UpdateTickets(int amount) {
    // A copy of the saved count, and the one TryCast tests, so each ticket change has to be raised
    // to the view.
    currentTickets = amount;
    if (ticketCount) ticketCount->SetText(std::to_string(amount));
}

// Lifts the locks that casting, opening the store and closing put on the buttons and the world.
void FishingEventScreenView::OnUIShow() {
    CameraFocus::CanInteract = true;
    SetButtonsInteractable(true);
}

void FishingEventScreenView::SetButtonsInteractable(bool on) {
    if (m_castButton) m_castButton->SetInteractable(on);
    if (m_storeButton) m_storeButton->SetInteractable(on);
}

// The state alone is not enough: while the camera still blends, presses are ignored.
bool FishingEventScreenView::AtTheLake() {
    CameraViewState* view = CameraFocus::viewState;
    return view && view->state == State::Fishing && !CameraFocus::IsBlending();
}

void FishingEventScreenView::OpenStore() {
    if (!AtTheLake()) return;
    // Both wait for the view's next opening, which every way back from the store plays.
    SetButtonsInteractable(false);
    OnOpenStore.Raise();
}

void FishingEventScreenView::TryCast() {
    if (!CameraFocus::CanInteract || !AtTheLake()) return;
    FishingRodCast* rod = fishingRodCast.Get();
    // The flag stays up until ClaimRewards clears it, so a second cast cannot start while the
    // first prize is unclaimed.
    if (rod && rod->isCasting) return;
    // With no tickets left the cast button acts as the store button, and OnUIShow later opens the
    // gate closed here.
    if (currentTickets <= 0) {
        CameraFocus::CanInteract = false;
        SetButtonsInteractable(false);
        OnOpenStore.Raise();
        return;
    }
    if (rod) rod->isCasting = true;
    // Has to happen before OnCast is raised: GenerateLoot reads this prize once the flight that
    // OnCast starts is over.
    if (MetronomeUI* dial = metronomeUI.Get()) collectedPrize = dial->StopNeedle();
    // Run through RotateWithMetronome and not on this view, which the OnCast handlers hide long
    // before the four seconds are over.
    RotateWithMetronome::Coroutine(CastAnimation());
    SetButtonsInteractable(false);
    OnCast.Raise();
}

engine::Routine FishingEventScreenView::CastAnimation() {
    co_await engine::Seconds(kCastSeconds);
    // Arrival at the claim view is also what removes the crate hauled from the water.
    CameraFocus::ChangeState(State::FishingClaim, false, nullptr);
}

void FishingEventScreenView::OnCloseClicked() {
    BaseView::OnCloseClicked();
    // Keeps the world from taking presses on the way out; OnUIShow opens the gate again at the
    // next showing.
    CameraFocus::CanInteract = false;
}

void FishingScreenMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(rewardsProvider);
}

void FishingScreenMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });

    // One cast sets off three things in this order: the flight to the water, the hiding of the
    // screen and the taking of a ticket.
    viewInstance->OnCast.Add(this, [this] { MoveCamToWater(); });
    viewInstance->OnCast.Add(this, [this] { Hide({}); });
    viewInstance->OnCast.Add(this, [this] { PlayerCasted(); });

    // On arrival at the lake the screen shows first and the needle is released after it.
    OnArrival(State::Fishing, this, [this] { ShowUI(); });
    OnArrival(State::FishingClaim, this, [this] {
        if (engine::Entity* crate = lootWaterInstance.Get()) engine::Runtime::Current().Destroy(crate);
        lootWaterInstance = nullptr;
    });
    MetronomeUI* dial = viewInstance->Metronome();
    // Holds a Ref and not the raw pointer, so a dial destroyed in the meantime is skipped.
    OnArrival(State::Fishing, this, [dial = engine::Ref<MetronomeUI>(dial)] {
        if (MetronomeUI* needle = dial.Get()) needle->isStopped = false;
    });

    engine::Runtime& runtime = engine::Runtime::Current();
    fishingScene = runtime.Find("Fishing Scene");
    // The lake's followers move with this screen's needle.
    for (RotateWithMetronome* rod : runtime.FindObjectsOfType<RotateWithMetronome>(true)) rod->metronome = dial;
    for (MoveTargetWithMetronome* float_ : runtime.FindObjectsOfType<MoveTargetWithMetronome>(true))
        float_->metronome = dial;

    // HideLake is hooked up each time the camera leaves the lake, because Setup clears the main
    // view's arrival handlers on every visit. The lake thus stays visible until the camera is
    // home. Leaving happens on every cast too, so the removal first keeps it to a single handler.
    if (CameraViewState* lake = CameraViewState::Find(State::Fishing)) {
        lake->Exit.Add(this, [this] {
            if (CameraViewState* main = CameraViewState::Find(State::Main)) {
                main->OnReachedViewTarget.Remove(this, &FishingScreenMediator::HideLake);
                main->OnReachedViewTarget.Add(this, &FishingScreenMediator::HideLake);
            }
        });
    }

    viewInstance->OnOpenStore.Add(this, [this] { OpenStore(); });
    OnArrival(State::FishingLoot, this, [this] { GenerateLoot(); });

    // The shop opened from the ticket store brings the store back when it closes.
    IUIService* ui = uiService;
    // Captures only the UI service and looks the mediator up when the shop closes, so the stored
    // handler does not depend on this mediator still being there.
    ShopScreenMediator::SetReturn(ShopOpenFrom::FishingStore, [ui] {
        if (auto* fishing = ui ? ui->TryToGetWindow<FishingScreenMediator>() : nullptr) fishing->OpenStore();
    });

    OnUpdateProgress.Add(this, &FishingScreenMediator::UpdateTicketView);
    OnUpdateProgress.Remove(this, &FishingScreenMediator::SaveProgress);
    OnUpdateProgress.Add(this, &FishingScreenMediator::SaveProgress);
    // Setup may have raised this before the listeners above existed, so the new view gets its
    // count now. With no progress found yet it shows 0 and saves nothing.
    OnUpdateProgress.Raise();
}

// Points into a vector, so callers fetch it anew for each use and do not keep it.
EventProgress* FishingScreenMediator::Tickets() const {
    if (!eventProgress || eventProgress->Progresses.empty()) return nullptr;
    return &eventProgress->Progresses[0];
}

void FishingScreenMediator::Setup(FishingEventData* data) {
    eventData = data;
    if (!data) return;
    SetupCamera();
    if (auto* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr) {
        if (GameScreenView* view = lobby->ViewInstance()) view->OnHideUI();
    }
    if (soundBase) soundBase->PlayMainSceneMusic();

    if (CameraViewState* main = CameraViewState::Find(State::Main)) {
        // Removes every owner's handlers, so whatever should happen on the next arrival home has
        // to be added after this point.
        main->OnReachedViewTarget.Clear();
        IUIService* ui = uiService;
        main->OnReachedViewTarget.Add(this, [ui] {
            if (auto* lobby = ui ? ui->TryToGetWindow<GameScreenMediator>() : nullptr)
                lobby->ShowCustomizationButtons();
        });
    }
    // ShowUI runs on arrival and reads shouldShowFreeTicket, which the ticket code below decides.
    CameraFocus::ChangeState(State::Fishing, true, LakePoint("Fishing Look"));

    EventController* controller = EventController::Manager;
    if (!controller) {
        engine::Log::Error("Fishing: no event controller");
        return;
    }
    eventProgress = &controller->GetEventProgress(*data);
    // A first visit: the player gets three tickets, the cooldown starts, and the free-ticket
    // notice is due as well.
    if (eventProgress->Progresses.empty()) {
        controller->AddEventProgressForEvent(EventProgress(kFirstVisitTickets, NextFreeTicket(*data)), data->Name());
        // Asked for again so that the pointer refers to the progress that now holds the new entry.
        eventProgress = &controller->GetEventProgress(*data);
        OnUpdateProgress.Raise();
        shouldShowFreeTicket = true;
        return;
    }
    EventProgress& tickets = eventProgress->Progresses[0];
    // Both conditions must hold. A player with 2 tickets gets none even if the time has passed;
    // the due time then stays in the past, so a visit with 0 tickets gives one straight away.
    if (tickets.dateTime <= engine::DateTime::UtcNow() && tickets.progress <= 0) {
        // One free ticket, never added up over the hours away.
        tickets.progress = 1;
        tickets.dateTime = NextFreeTicket(*data);
        shouldShowFreeTicket = true;
    }
    OnUpdateProgress.Raise();
}

void FishingScreenMediator::SetupCamera() {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (!rigBrain) rigBrain = runtime.FindObjectOfType<engine::CameraBrain>(true);
    if (!rigVirtualCamera) rigVirtualCamera = runtime.FindObjectOfType<engine::VirtualCamera>(true);
}

// Called on arrival at the lake and when the ticket store closes. A free-ticket notice that is due
// takes the screen's place, and its flag is cleared first so it comes up only once.
void FishingScreenMediator::ShowUI() {
    if (!viewInstance) return;
    if (shouldShowFreeTicket) {
        shouldShowFreeTicket = false;
        ShowFreeTicketNotice();
        Hide({});
        return;
    }
    UIMediatorBase::ShowReady();
}

void FishingScreenMediator::ShowFreeTicketNotice() {
    if (uiService) uiService->ShowPopup<FishingFreeTicketPopupWindowMediator>();
}

void FishingScreenMediator::HideLake() {
    if (engine::Entity* lake = fishingScene.Get()) lake->SetActive(false);
}

// The store can be opened from the shop's return with this view already hidden; the base's hiding
// is then left out.
void FishingScreenMediator::HideReady() {
    if (IsViewShowing()) UIMediatorBase::HideReady();
}

bool FishingScreenMediator::IsViewShowing() const {
    return viewInstance && viewInstance->GetEntity().ActiveInHierarchy();
}

void FishingScreenMediator::OpenStore() {
    if (!uiService || !viewInstance) return;
    HideReady();
    uiService->ShowPopup<FishingStorePopupWindowMediator>();
    auto* store = uiService->TryToGetWindow<FishingStorePopupWindowMediator>();
    if (!store) return;
    // Each handler is removed before it is added, because the store may be opened many times. Two
    // copies would give 10 tickets for one purchase instead of 5. Tickets are given before the
    // view is updated, so the label shows the new count.
    store->OnPurchased.Remove(this, &FishingScreenMediator::GiveTicketsFromPurchase);
    store->OnPurchased.Add(this, &FishingScreenMediator::GiveTicketsFromPurchase);
    store->OnPurchased.Remove(this, &FishingScreenMediator::UpdateTicketView);
    store->OnPurchased.Add(this, &FishingScreenMediator::UpdateTicketView);
    store->OnClosed.Remove(this, &FishingScreenMediator::ShowUI);
    store->OnClosed.Add(this, &FishingScreenMediator::ShowUI);
}

void FishingScreenMediator::GiveTicketsFromPurchase() {
    EventProgress* tickets = Tickets();
    if (!tickets || !eventData) return;
    tickets->progress += kTicketsPerPurchase;
    // A purchase also restarts the wait for the free ticket, counted from now.
    tickets->dateTime = NextFreeTicket(*eventData);
    SaveProgress();
}

void FishingScreenMediator::UpdateTicketView() {
    if (!viewInstance) return;
    EventProgress* tickets = Tickets();
    viewInstance->OnTicketCountChanged.Raise(tickets ? tickets->progress : 0);
    if (eventData) viewInstance->rewards = eventData->Crates;
}

// Does nothing until Setup has found both the event and its progress, so an early raise cannot
// write an empty entry.
void FishingScreenMediator::SaveProgress() {
    EventController* controller = EventController::Manager;
    EventProgress* tickets = Tickets();
    if (!controller || !tickets || !eventData) return;
    controller->UpdateProgressForEvent(*tickets, eventData->Name(), 0);
    controller->SaveEventProgress();
}

void FishingScreenMediator::PlayerCasted() {
    // The ticket is spent and saved at the cast, not at the claim. TryCast lets a cast through
    // only with a count above zero.
    if (EventProgress* tickets = Tickets()) tickets->progress -= 1;
    OnUpdateProgress.Raise();
}

void FishingScreenMediator::MoveCamToWater() {
    CameraFocus::ChangeState(State::FishingLoot, true, LakePoint("Haul Look"));
}

void FishingScreenMediator::GenerateLoot() {
    if (!viewInstance || !eventData) return;
    const std::optional<MetronomeUI::Prize>& prize = viewInstance->collectedPrize;
    CameraViewState* loot = CameraViewState::Find(State::FishingLoot);
    if (!prize || !loot || !loot->camera) {
        engine::Log::Error("Fishing: the cast landed no crate");
        return;
    }
    // The prize number is a zero-based index into the event's crates; at() throws if it lies
    // outside the list.
    const Crate& crate = eventData->Crates.at(static_cast<size_t>(prize->fishingCrateNumber));
    if (!crate.CratePrefab) {
        engine::Log::Error("Fishing: crate {} has no template", prize->fishingCrateNumber);
        return;
    }
    engine::Runtime& runtime = engine::Runtime::Current();
    const RewardSpritesDatabase* sprites =
        dataService && dataService->StaticData() ? dataService->StaticData()->RewardSpritesDatabase() : nullptr;

    // The catch breaks the surface a little ahead of the camera and below it.
    engine::Entity& eye = loot->camera->GetEntity();
    // The offset is 4 units along the view and 4 down. With the camera at (0, 10, 0) looking level
    // along +z, the crate appears at (0, 6, 4).
    glm::vec3 under = eye.Position() + (eye.Forward() - glm::vec3(0, 1, 0)) * 4.f;
    // The same template is used twice: this copy is only the sight of the catch, and the one below
    // at the loot spot is the prize to claim.
    engine::Entity* hauled = runtime.Instantiate(*crate.CratePrefab, nullptr);
    lootWaterInstance = hauled;
    if (hauled) {
        hauled->SetPosition(under);
        // The quaternion takes w first, so this is no rotation: the crate stands upright whatever
        // way the camera faces.
        hauled->SetRotation(glm::quat(1, 0, 0, 0));
        if (auto* fishing = hauled->GetComponentInChildren<FishingCrate>(true))
            fishing->Setup(FishingCrate::FishingCollectionType::PullingFromWater, sprites, crate);
    }

    engine::Entity* spot = viewInstance->LootTransform();
    engine::Entity* prizeCrate = runtime.Instantiate(*crate.CratePrefab, spot);
    if (!prizeCrate) return;
    if (spot) {
        prizeCrate->SetPosition(spot->Position());
        prizeCrate->SetRotation(spot->Rotation());
    }
    if (auto* fishing = prizeCrate->GetComponentInChildren<FishingCrate>(true)) {
        // Only the prize copy is listened to, so the hauled one shows the same crate without
        // granting anything. The handler is in place before Setup runs.
        fishing->OnClaim.Add(this, [this](RewardType type, int value) { ClaimRewards(type, value); });
        fishing->Setup(FishingCrate::FishingCollectionType::ShownAsPrize, sprites, crate);
    }
}

void FishingScreenMediator::ClaimRewards(RewardType type, int value) {
    if (rewardsProvider) rewardsProvider->ReceiveReward(type, value);
    // Lets TryCast accept the next cast.
    if (FishingRodCast* rod = viewInstance ? viewInstance->Rod() : nullptr) rod->isCasting = false;
}

void FishingScreenMediator::OnCloseClicked() {
    // Only from the lake, and not while the screen is already closing (to the store, say).
    CameraViewState* current = CameraFocus::viewState;
    if (!current || current->state != State::Fishing || !CanPress()) return;
    UIMediatorBase::OnCloseClicked();
    // Home looking at the van again.
    CameraFocus::ChangeState(State::Main, true, engine::Runtime::Current().Find("LookTarget"));
}

void RegisterFishingScreenTypes() { engine::TypeRegistry::Add(FishingEventScreenView::StaticType()); }
