/*
 * Drives an event's button in the lobby: the countdown to the event's end, the mark that something
 * is ready, and the press that opens the screen. Setup comes first, since the updates and presses
 * do nothing without event data. It either shows the mark or sets timeToCheck, after which Update
 * asks again. The derived medallions supply the press and the screen, and the delivery one also
 * its own rule for readiness. CameraFocus::CanInteract is the shared lock: a press needs it set
 * and clears it before opening.
 */
#include "game/economy/events/EventMedallion.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Button.h"
#include "game/economy/events/EventController.h"
#include "game/ui/framework/IUIService.h"
#include "game/ui/popups/DeliveryEventScreen.h"
#include "game/ui/popups/FishingScreen.h"
#include "game/ui/screens/GameScreen.h"
#include "game/world/CameraFocus.h"
#include "game/world/Fauna.h"

#include <fmt/format.h>

TILVARO_DEFINE_TYPE(EventMedallion)
void EventMedallion::Describe(engine::TypeBuilder<EventMedallion>& t) {
    t.Field("timerText", &EventMedallion::timerText)
        .Field("m_notification", &EventMedallion::m_notification)
        .Operation("ButtonPress", &EventMedallion::ButtonPress);
}

TILVARO_DEFINE_TYPE(DeliveryMedallion)
void DeliveryMedallion::Describe(engine::TypeBuilder<DeliveryMedallion>&) {}

TILVARO_DEFINE_TYPE(FishingMedallion)
void FishingMedallion::Describe(engine::TypeBuilder<FishingMedallion>&) {}

namespace {
// GetEventProgress makes a missing state, so null here means that there is no controller, not that
// the event is new. The pointer leads to the live state, not to a copy.
EventProgressState* ProgressOf(const EventData& data) {
    EventController* controller = EventController::Manager.Get();
    return controller ? &controller->GetEventProgress(data) : nullptr;
}
}  // namespace

void EventMedallion::Setup(EventData* data, IUIService* ui, GameScreenMediator* lobby) {
    eventData = data;
    UiService = ui;
    gameScreenMediator = lobby;
    if (!eventData) return;
    // The call is virtual, so a delivery medallion applies its cooldown rule already here.
    if (IsEventReady(*eventData)) {
        ShowNotification();
    } else if (EventProgressState* state = ProgressOf(*eventData); state && !state->Progresses.empty()) {
        // For a delivery event this is when crate 0 was last opened, normally in the past, so the
        // next Update asks again and stores the end of the cooldown instead.
        timeToCheck = state->Progresses[0].dateTime;
    }
    UpdateTimerText();
}

bool EventMedallion::IsEventReady(const EventData& data) const {
    const EventProgressState* state = ProgressOf(data);
    // An event with no entries yet counts as ready, so a player who has not touched it sees the
    // mark.
    if (!state || state->Progresses.empty()) return true;
    const EventProgress& first = state->Progresses[0];
    return first.dateTime <= engine::DateTime::UtcNow() && first.progress <= 0;
}

engine::DateTime EventMedallion::GetNextAvailableTime(const EventData&, const EventProgressState& state) const {
    return state.Progresses.empty() ? engine::DateTime::UtcNow() : state.Progresses[0].dateTime;
}

void EventMedallion::Update() {
    // The cheap tests come first: progress is looked up only once timeToCheck is reached, and not
    // at all while the mark is shown.
    if (notificationShown || !eventData || engine::DateTime::UtcNow() < timeToCheck) return;
    EventProgressState* state = ProgressOf(*eventData);
    if (!state) return;
    if (IsEventReady(*eventData))
        ShowNotification();
    else
        timeToCheck = GetNextAvailableTime(*eventData, *state);
}

void EventMedallion::FixedUpdate() {
    if (eventData) UpdateTimerText();
}

// The unit is chosen by the exact ticks and the numbers are then cut down to whole units: 90000 s
// give "1 Days", 5400 s give "1 H " and 125 s give "2 M 5 S". One second or less, or a negative
// span, gives "Ended".
std::string EventMedallion::TimeLeftText(engine::TimeSpan left) {
    const int64_t seconds = left.Ticks() / engine::TimeSpan::kTicksPerSecond;
    const int64_t ticks = left.Ticks();
    constexpr int64_t kHour = 3600 * engine::TimeSpan::kTicksPerSecond;
    if (ticks > 24 * kHour) return fmt::format("{} Days", seconds / 86400);
    if (ticks > kHour) return fmt::format("{} H ", seconds / 3600 % 24);
    if (ticks > engine::TimeSpan::kTicksPerSecond) return fmt::format("{} M {} S", seconds / 60 % 60, seconds % 60);
    return "Ended";
}

void EventMedallion::UpdateTimerText() {
    if (!timerText || !eventData) return;
    const std::string text = TimeLeftText(eventData->GetEndDateFull() - engine::DateTime::UtcNow());
    // The text is set only when it differs, since this runs on every fixed step while the words
    // change once a second at most.
    if (timerText->text != text) timerText->SetText(text);
}

void EventMedallion::ShowNotification() {
    // Set even when no m_notification object is bound, which also stops Update from asking
    // further.
    notificationShown = true;
    if (m_notification) m_notification->SetActive(true);
}

bool EventMedallion::CanOpen() const {
    if (!CameraFocus::CanInteract) return false;
    const EventController* controller = EventController::Manager.Get();
    return controller && controller->IsRestored();
}

// The delivery event.

void DeliveryMedallion::Setup(EventData* data, IUIService* ui, GameScreenMediator* lobby) {
    EventMedallion::Setup(data, ui, lobby);
    // OpenEvent tests this pointer and not the base's UiService, so without this line no screen
    // would open.
    uiService = ui;
}

namespace {
// The cast to a reference throws std::bad_cast for any other kind of event, so this medallion must
// be given delivery data.
const DeliveryEventData& AsDelivery(const EventData& data) { return dynamic_cast<const DeliveryEventData&>(data); }
engine::TimeSpan FirstCooldown(const EventData& data) {
    return engine::TimeSpan::FromSeconds(AsDelivery(data).Crates.at(0).Cooldown);
}
}  // namespace

// Only crate 0 decides, and the entry's progress number plays no part: opened at 10:00 with a
// Cooldown of 3600, it is ready from 11:00 on.
bool DeliveryMedallion::IsEventReady(const EventData& data) const {
    const EventProgressState* state = ProgressOf(data);
    if (!state || state->Progresses.empty()) return true;
    return state->Progresses[0].dateTime + FirstCooldown(data) <= engine::DateTime::UtcNow();
}

// Gives the same instant that IsEventReady compares with, so the check Update makes at that time
// finds the event ready.
engine::DateTime DeliveryMedallion::GetNextAvailableTime(const EventData& data, const EventProgressState& state) const {
    if (state.Progresses.empty()) return engine::DateTime::UtcNow();
    return state.Progresses[0].dateTime + FirstCooldown(data);
}

void DeliveryMedallion::ButtonPress() {
    if (!eventData || !CanOpen()) return;
    // The button can still be there when the event ends, so a press at or after the end is
    // ignored.
    if (eventData->GetEndDateFull() - engine::DateTime::UtcNow() <= engine::TimeSpan()) return;
    if (gameScreenMediator && !gameScreenMediator->CanPress()) return;
    // Cleared only after the tests above, so a refused press leaves it as it was. While it is
    // false, CanOpen turns down further presses on any medallion.
    CameraFocus::CanInteract = false;
    OpenEvent();
}

void DeliveryMedallion::OpenEvent() {
    if (!uiService || !eventData) return;
    if (Fauna* fauna = Fauna::Instance.Get(); fauna && fauna->DeliveryCrateExitButton)
        fauna->DeliveryCrateExitButton->GetEntity().SetActive(true);
    uiService->ShowPopup<DeliveryScreenMediator>();
    // The window is looked up after ShowPopup, as the event can only be handed to a screen that
    // exists; when the lookup gives null, Setup is skipped.
    if (DeliveryScreenMediator* screen = uiService->TryToGetWindow<DeliveryScreenMediator>())
        screen->Setup(&dynamic_cast<DeliveryEventData&>(*eventData));
}

// The fishing event.

void FishingMedallion::Setup(EventData* data, IUIService* ui, GameScreenMediator* lobby) {
    EventMedallion::Setup(data, ui, lobby);
    uiService = ui;
}

void FishingMedallion::ButtonPress() {
    if (!eventData || !CanOpen()) return;
    CameraFocus::CanInteract = false;
    OpenEvent();
}

void FishingMedallion::OpenEvent() {
    if (!uiService || !eventData) return;
    uiService->ShowPopup<FishingScreenMediator>();
    // The event must be a FishingEventData, because the cast to a reference throws std::bad_cast
    // otherwise.
    if (FishingScreenMediator* screen = uiService->TryToGetWindow<FishingScreenMediator>())
        screen->Setup(&dynamic_cast<FishingEventData&>(*eventData));
}
